// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <new>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>

namespace tidemark {

// The place of a found item, kept as the path's bytes alone and shared by
// its copies. A std::filesystem::path keeps every component parsed beside
// its text (about 350 bytes more for a path of eight components), and a scan
// holds one for each of a great many items, which the selection, the tasks
// and the front ends copy again. Equal as paths are (component by component,
// so "a//b" is "a/b"); ordered by bytes, as sets of standardized item paths
// are; converts to a path wherever one is asked for.
class ItemPath {
 public:
  ItemPath() = default;
  ItemPath(const std::filesystem::path& path) : ItemPath(std::string_view(path.native())) {}
  ItemPath(const std::string& text) : ItemPath(std::string_view(text)) {}
  ItemPath(const char* text) : ItemPath(std::string_view(text)) {}
  explicit ItemPath(std::string_view text) : bytes_(Bytes::make(text)) {}
  ItemPath(const ItemPath& other) noexcept : bytes_(other.bytes_) { Bytes::hold(bytes_); }
  ItemPath(ItemPath&& other) noexcept : bytes_(std::exchange(other.bytes_, nullptr)) {}
  ItemPath& operator=(ItemPath other) noexcept {
    std::swap(bytes_, other.bytes_);
    return *this;
  }
  ~ItemPath() { Bytes::release(bytes_); }

  operator std::filesystem::path() const { return path(); }
  std::filesystem::path path() const { return std::filesystem::path(view()); }
  std::string_view native() const { return view(); }
  std::string string() const { return std::string(view()); }
  const char* c_str() const { return bytes_ ? bytes_->text() : ""; }
  bool empty() const { return bytes_ == nullptr; }
  std::filesystem::path filename() const { return path().filename(); }
  std::filesystem::path parent_path() const { return path().parent_path(); }
  std::filesystem::path lexically_relative(const std::filesystem::path& base) const {
    return path().lexically_relative(base);
  }
  std::filesystem::path operator/(const std::filesystem::path& more) const { return path() / more; }

  // The bytes first: a path is parsed only when they differ.
  friend bool operator==(const ItemPath& a, const ItemPath& b) { return a.view() == b.view() || a.path() == b.path(); }
  friend bool operator==(const ItemPath& a, const std::filesystem::path& b) {
    return a.view() == b.native() || a.path() == b;
  }
  // Written as a path is, in quotes.
  friend std::ostream& operator<<(std::ostream& out, const ItemPath& p) { return out << p.path(); }

 private:
  // One block: the count of the paths sharing it, the length, the bytes and
  // a terminating NUL.
  struct Bytes {
    std::atomic<std::uint32_t> holders;
    std::size_t size;

    char* text() { return reinterpret_cast<char*>(this + 1); }
    static Bytes* make(std::string_view text) {
      if (text.empty()) return nullptr;
      void* block = ::operator new(sizeof(Bytes) + text.size() + 1);
      auto* bytes = new (block) Bytes{{1}, text.size()};
      text.copy(bytes->text(), text.size());
      bytes->text()[text.size()] = '\0';
      return bytes;
    }
    static void hold(Bytes* bytes) {
      if (bytes) bytes->holders.fetch_add(1, std::memory_order_relaxed);
    }
    static void release(Bytes* bytes) {
      if (bytes && bytes->holders.fetch_sub(1, std::memory_order_acq_rel) == 1) {
        bytes->~Bytes();
        ::operator delete(bytes);
      }
    }
  };

  std::string_view view() const { return bytes_ ? std::string_view(bytes_->text(), bytes_->size) : std::string_view(); }

  Bytes* bytes_ = nullptr;
};

// Orders item paths and plain paths together by their bytes, so a set of
// item paths is asked with either.
struct ItemPathLess {
  using is_transparent = void;
  static std::string_view bytes(const ItemPath& path) { return path.native(); }
  static std::string_view bytes(const std::filesystem::path& path) { return path.native(); }
  template <typename A, typename B>
  bool operator()(const A& a, const B& b) const {
    return bytes(a) < bytes(b);
  }
};

}  // namespace tidemark

template <>
struct std::hash<tidemark::ItemPath> {
  std::size_t operator()(const tidemark::ItemPath& p) const { return std::hash<std::string_view>{}(p.native()); }
};
