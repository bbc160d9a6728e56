// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <streambuf>
#include <string>

namespace tidemark::cli {

// Passes text on a line at a time, each broken at spaces to fit a terminal
// of `columns`, so that a narrow terminal never splits a word.
class WrappedOutput : public std::streambuf {
 public:
  WrappedOutput(std::streambuf& target, std::size_t columns) : target_(target), columns_(columns) {}
  ~WrappedOutput() override { sync(); }

 protected:
  int_type overflow(int_type c) override;
  // Sends what is held; a line not yet ended goes as it is.
  int sync() override;

 private:
  bool send(const std::string& text);

  std::streambuf& target_;
  std::size_t columns_;
  std::string line_;
};

}  // namespace tidemark::cli
