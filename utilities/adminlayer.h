#pragma once
// The per-user compatibility-layer value that has Windows start a program with administrator
// rights: the elevation tool writes it for any program, setup for itself.
#include <string>

enum class TLayerState {
  KeyNotOpened,  // the Layers key could not be opened, nor created
  Missing,
  Present,
};

// Whether ProgramPath (a full path) has its value; the Layers key is created when missing.
TLayerState AdminLayerState(const std::wstring& programPath);
// Writes ProgramPath's value, then opens the key afresh and tells whether the value is there:
// only a value read back counts as written. Errors of the registry itself raise.
TLayerState WriteAdminLayerValue(const std::wstring& programPath);
