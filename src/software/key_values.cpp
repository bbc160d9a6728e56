// SPDX-License-Identifier: GPL-3.0-or-later
#include "software/key_values.h"

#include <algorithm>

namespace tidemark {

namespace {

// Turns KeyValues text into a tree of entries and writes such a tree back as text. Tokens cuts the
// text into braces and strings, and parseEntries pairs them up, calling itself for each block with
// the same Tokens, so the reading position carries on across levels. A bad token or a misplaced
// brace makes each level return false, and parseKeyValues then drops what was read so far. Lookups
// in the tree ignore ASCII case through this comparison, whatever the locale, while the stored
// keys keep their spelling.
bool sameKey(std::string_view a, std::string_view b) {
  const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(), [&](char x, char y) { return lower(x) == lower(y); });
}

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; }

// `text` is filled only for a string; a default token is the end of the text.
struct Token {
  enum class Kind { end, open, close, string, bad } kind = Kind::end;
  std::string text = {};
};

// Reads tokens one at a time; comments and conditions never reach the parser.
class Tokens {
 public:
  // Only a view is kept, so the text must outlive the reader. A UTF-8 byte order mark left in
  // place would be read as a bare word of its own before a quoted key, and shift every key and
  // value after it.
  explicit Tokens(std::string_view text) : text_(text) {
    if (text_.starts_with("\xEF\xBB\xBF")) text_.remove_prefix(3);
  }

  Token next() {
    skipBlanks();
    // Conditions are skipped only where a token would start, several in a row if need be. A "["
    // inside a bare word stays part of it: a[b is one string.
    while (at_ < text_.size() && text_[at_] == '[') {
      if (!skipCondition()) return {Token::Kind::bad};
      skipBlanks();
    }
    if (at_ == text_.size()) return {};
    const char c = text_[at_];
    if (c == '{' || c == '}') {
      ++at_;
      return {c == '{' ? Token::Kind::open : Token::Kind::close};
    }
    if (c == '"') return quoted();
    return bare();
  }

 private:
  void skipBlanks() {
    while (at_ < text_.size()) {
      if (isSpace(text_[at_])) {
        ++at_;
      } else if (text_.substr(at_).starts_with("//")) {
        const std::size_t end = text_.find('\n', at_);
        at_ = end == std::string_view::npos ? text_.size() : end + 1;
      } else {
        return;
      }
    }
  }

  bool skipCondition() {
    const std::size_t end = text_.find(']', at_);
    if (end == std::string_view::npos) return false;
    at_ = end + 1;
    return true;
  }

  Token quoted() {
    std::string text;
    for (++at_; at_ < text_.size(); ++at_) {
      const char c = text_[at_];
      if (c == '"') {
        ++at_;
        return {Token::Kind::string, std::move(text)};
      }
      // Only known escapes are replaced: C:\Games keeps its backslash, while C:\new gets a line
      // break after the colon. A backslash that ends the text is kept too, but the missing quote
      // then makes the token bad.
      if (c == '\\' && at_ + 1 < text_.size()) {
        const char escaped = text_[at_ + 1];
        const std::string_view known = "nt\\\"";
        if (known.find(escaped) != std::string_view::npos) {
          text += escaped == 'n' ? '\n' : escaped == 't' ? '\t' : escaped;
          // Steps over the backslash; the loop's own step passes the escaped character.
          ++at_;
          continue;
        }
      }
      text += c;
    }
    return {Token::Kind::bad};
  }

  // next() calls this only on a character that is no blank, quote or brace, so at least one is
  // consumed and the reader always advances. A "//" within the word does not start a comment.
  Token bare() {
    const std::size_t start = at_;
    while (at_ < text_.size() && !isSpace(text_[at_]) && text_[at_] != '"' && text_[at_] != '{' && text_[at_] != '}') {
      ++at_;
    }
    return {Token::Kind::string, std::string(text_.substr(start, at_ - start))};
  }

  std::string_view text_;
  std::size_t at_ = 0;
};

// The entries up to the "}" closing a block at `depth` (the end of the text at 0).
bool parseEntries(Tokens& tokens, std::size_t depth, std::vector<KeyValues>& entries) {
  for (;;) {
    Token key = tokens.next();
    // The text may end only outside all blocks, and a "}" may come only inside one.
    if (key.kind == Token::Kind::end) return depth == 0;
    if (key.kind == Token::Kind::close) return depth > 0;
    if (key.kind != Token::Kind::string) return false;
    Token value = tokens.next();
    KeyValues entry{std::move(key.text), std::nullopt, {}};
    // The depth is checked before the recursion, which bounds the stack: a block inside 31 others
    // has depth 32 and is read, one level more is refused.
    if (value.kind == Token::Kind::string) {
      entry.value = std::move(value.text);
    } else if (value.kind != Token::Kind::open || depth + 1 > kMaxKeyValuesDepth ||
               !parseEntries(tokens, depth + 1, entry.children)) {
      return false;
    }
    // Repeated keys are all kept in order; child() finds the first.
    entries.push_back(std::move(entry));
  }
}

// Undoes what quoted() reads: a\b is written as a\\b. Other characters, a carriage return among
// them, go out as they are.
void appendQuoted(std::string& out, std::string_view text) {
  out += '"';
  for (const char c : text) {
    if (c == '"' || c == '\\') out += '\\';
    if (c == '\n') {
      out += "\\n";
    } else if (c == '\t') {
      out += "\\t";
    } else {
      out += c;
    }
  }
  out += '"';
}

void appendEntries(std::string& out, const std::vector<KeyValues>& entries, std::size_t depth) {
  for (const KeyValues& entry : entries) {
    out.append(depth, '\t');
    appendQuoted(out, entry.key);
    // A present value wins, even an empty one, and any children are then not written. Without a
    // value a block is written even if it is empty, so it reads back as a block.
    if (entry.value) {
      out += "\t\t";
      appendQuoted(out, *entry.value);
      out += '\n';
      continue;
    }
    out += '\n';
    out.append(depth, '\t');
    out += "{\n";
    appendEntries(out, entry.children, depth + 1);
    out.append(depth, '\t');
    out += "}\n";
  }
}

}  // namespace

// The pointer leads into `children` and is valid only until that vector changes or goes away.
const KeyValues* KeyValues::child(std::string_view wanted) const {
  const auto found = std::find_if(children.begin(), children.end(),
                                  [&](const KeyValues& entry) { return sameKey(entry.key, wanted); });
  return found == children.end() ? nullptr : &*found;
}

std::optional<std::string_view> KeyValues::text(std::string_view wanted) const {
  const KeyValues* entry = child(wanted);
  if (entry == nullptr || !entry->value) return std::nullopt;
  return *entry->value;
}

std::optional<std::vector<KeyValues>> parseKeyValues(std::string_view text) {
  Tokens tokens(text);
  std::vector<KeyValues> entries;
  if (!parseEntries(tokens, 0, entries)) return std::nullopt;
  return entries;
}

std::string keyValuesText(const std::vector<KeyValues>& entries) {
  std::string out;
  appendEntries(out, entries, 0);
  return out;
}

}  // namespace tidemark
