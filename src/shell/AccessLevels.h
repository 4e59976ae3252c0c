#pragma once

class LedgerTab;
class ProgramState;
class TaxTab;

// The switched controls of the tabs made at the start, the merit-point table and the tax tab,
// following the levels applied.
void followLevels(ProgramState& state, LedgerTab& ledger, TaxTab& tax);
