#pragma once

class LedgerTab;
class ProgramState;
class TaxTab;

// The switched controls of the merit-point table and the tax tab, following the levels applied
// so far and from then on; joined once each tab's controls are made.
void followLevels(ProgramState& state, LedgerTab& ledger);
void followLevels(ProgramState& state, TaxTab& tax);
