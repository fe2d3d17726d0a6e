// The nominal ledger data files.
