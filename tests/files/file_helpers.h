/*
 * Helpers shared by the file tests: a temporary data folder that the program's data path points
 * at, and whole-file binary reads and writes.
 */
#pragma once

#include <QDir>
#include <QTemporaryDir>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/program/doruz_program.h"
#include "core/state/declarations.h"

namespace files_test {

// A temporary data folder that Declarations::App_App_Path points at.
struct DataFolder {
  QTemporaryDir dir;
  // path("") gives the folder followed by "/", so App_App_Path ends in a slash and file names can
  // be appended directly; each new DataFolder repoints it.
  DataFolder() { Declarations::App_App_Path = path(""); }
  std::string path(const std::string& name) const { return dir.path().toStdString() + "/" + name; }
};

inline void writeFile(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary);
  // Binary mode writes "\n" and "\r\n" unchanged; a path that cannot be opened writes nothing and
  // reports no error.
  out << bytes;
}

inline std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream buffer;
  buffer << in.rdbuf();
  // A file that cannot be opened gives an empty string.
  return buffer.str();
}

// The lines of a file written with "\n" line ends.
inline std::vector<std::string> fileLines(const std::string& path) {
  std::vector<std::string> lines;
  std::istringstream in(readFile(path));
  // getline drops each "\n", so a "\r" before it stays in the line, and a final line end adds no
  // empty line.
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// Copies the characters byte for byte into a Bytes vector.
inline Bytes bytesOf(const std::string& text) { return Bytes(text.begin(), text.end()); }

}  // namespace files_test
