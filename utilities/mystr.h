#pragma once
// Fields of a text split at one separator character, numbered from 1.
#include <string>

std::wstring FieldTail(int index, const std::wstring& text, wchar_t separator);
std::wstring GetField(int index, const std::wstring& text, wchar_t separator);
std::wstring GetPipeField(int index, const std::wstring& text);
int CountFields(const std::wstring& text, wchar_t separator);
