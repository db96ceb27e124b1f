// The alliance file Vt4471.Aly: one 55-byte record per alliance number 1..20, back to back.
//
// Several nodes. Every record is read before each use and written at once, under the file's lock. A
// write is a read-modify-write under the exclusive lock: the record the caller read (base), the values
// it writes (mine) and the record on disk now (theirs) are merged field by field, so a deposit made on
// one node while another node changed the password keeps both, and two deposits at the same moment add
// up (the treasury takes theirs + (mine - base)). A number for a new alliance is claimed under the same
// lock (claimAllianceNo), and a number claimed today by any node is not handed out again the same day:
// membership reaches the shared player file only when a visit ends, so the claim in the alliance file
// is what keeps two nodes from forming two alliances under one number.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/pstring.h"

namespace vt {

struct AllianceRecord {
  static constexpr int kSize = 55;
  uint8_t AllianceNo = 0;
  uint8_t Chief = 0;
  double Treasury = 0.0;  // 6-byte real
  PString<25> Name;
  uint8_t Dissolved = 1;
  uint16_t Reserved = 0;  // written as 0, never read
  PString<8> Password;
  PString<8> Created;     // MM/DD/YY

  friend bool operator==(const AllianceRecord&, const AllianceRecord&) = default;
};

constexpr int kMaxAlliances = 20;

void encodeAlliance(const AllianceRecord& record, uint8_t* out);  // 55 bytes
void decodeAlliance(const uint8_t* in, AllianceRecord* record);

// The one record buffer of the run that the lookups read into.
struct AllianceRun {
  AllianceRecord buffer;
};
AllianceRun& allianceRun();
void resetAllianceRun();

void emptyAlliance(AllianceRecord& record);
// Creating a missing file stops the program with a run-time I/O error; a record that cannot be read
// is reported as "File Read Error." on the local screen and reads as the empty record.
void readAlliance(int n, AllianceRecord& record);

std::string allianceName(int n);
std::string allianceCreated(int n);
std::string alliancePassword(int n);
uint8_t allianceChief(int n);
double allianceTreasury(int n);

// `record` is the record the caller read for alliance n; an empty text argument keeps its value. The
// record then holds what was written. A refused write stops the program with a run-time I/O error.
void writeAlliance(int n, uint8_t chief, double treasury, std::string_view name, std::string_view password,
                   std::string_view created, AllianceRecord& record);

// The alliance number and PlayerNo of one player slot.
struct SlotAlliance {
  int32_t PlayerNo = 0;
  uint8_t Alliance = 0;
};
// The number a new alliance would get among these slots, also passing over numbers in `taken`;
// 0 when none of 1..20 is free.
uint8_t nextAllianceNoAmong(const std::vector<SlotAlliance>& slots, const std::vector<uint8_t>& taken = {});
bool isAllianceInUseAmong(int n, const std::vector<SlotAlliance>& slots);

// Numbers whose record was formed or claimed today, by any node.
std::vector<uint8_t> alliancesClaimedToday();

// Over the run's player table. nextAllianceNo also passes over numbers that any node claimed today.
uint8_t nextAllianceNo();
bool isAllianceInUse(int n);
// Takes the next number for a new alliance with this chief and writes its record at once (treasury 0,
// created today, name and password still empty) under the file's lock; 0 when all 20 are in use.
// The record buffer then holds the new record, ready for writeAlliance with the name and password.
uint8_t claimAllianceNoAmong(uint8_t chief, const std::vector<SlotAlliance>& slots);
uint8_t claimAllianceNo(uint8_t chief);

}  // namespace vt
