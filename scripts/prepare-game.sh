#!/usr/bin/env bash
# Prepares a local game directory: the shipped files and a node configuration for a local run.
set -euo pipefail
build=${1:-build}
game=${2:-game}
mkdir -p "$game"
cp -n assets/* "$game"/ 2>/dev/null || true
