// A private temporary directory for fuzz targets that read and write files.
#pragma once

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace meridan::fuzz {

// Makes a fresh directory under TMPDIR (or /tmp) the current one; called once at start.
inline void enter_private_directory() {
  const char* base = std::getenv("TMPDIR");
  std::string pattern = std::string(base != nullptr ? base : "/tmp") + "/meridan-fuzz-XXXXXX";
  if (::mkdtemp(pattern.data()) == nullptr || ::chdir(pattern.c_str()) != 0) {
    std::perror("meridan fuzz: private directory");
    std::abort();
  }
}

// Replaces the file with exactly these bytes.
inline void write_file(const char* path, std::string_view bytes) {
  std::FILE* file = std::fopen(path, "wb");
  if (file == nullptr) std::abort();
  if (!bytes.empty() && std::fwrite(bytes.data(), 1, bytes.size(), file) != bytes.size()) {
    std::abort();
  }
  std::fclose(file);
}

}  // namespace meridan::fuzz
