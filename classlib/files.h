#pragma once
// Whole-file reads and writes of small settings files, with the outcomes their callers tell apart.
#include <cstddef>
#include <string>

bool IsExistingFile(const std::wstring& path);
bool IsExistingFolder(const std::wstring& path);

enum class FileAccess { Read, ReadWrite };
enum class ReadOutcome { NotOpened, ReadFailed, Read };
// Reads at most MaxBytes from the file's start into Bytes (what came before a failed read stays).
ReadOutcome ReadFileStart(const std::wstring& path, size_t maxBytes, FileAccess access, std::string& bytes);

enum class WriteOutcome { NotCreated, WriteFailed, Written };
// Creates the file, or empties it when it exists, and writes Bytes.
WriteOutcome RewriteFile(const std::wstring& path, const std::string& bytes);
