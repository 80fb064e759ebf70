// Owns the unit tests' precompiled header: it is compiled with their flags and holds nothing.
