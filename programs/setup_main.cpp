// Entry point of SETUP, the sysop's installation and configuration program.
#include "setup/setup_program.h"

int main() { return vt::setup::setupMain(); }
