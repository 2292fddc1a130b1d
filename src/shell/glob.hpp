#pragma once

#include <expected>
#include <string>
#include <string_view>
#include <vector>

namespace shell {

// A glob over a whole text: "*" any run of characters, "?" one character, "[abc]" or "[!abc]"
// one character of (or not of) a set that may hold ranges ("[a-z]"), "\" takes the next
// character literally.
class Glob {
 public:
  static std::expected<Glob, std::string> parse(std::string_view pattern);
  bool matches(std::string_view text) const;
  const std::string& text() const { return text_; }

 private:
  struct Token {
    enum class Kind { literal, any_one, any_run, set } kind;
    std::string chars;  // the literal, or the set's characters with ranges as "a-z" triples
    bool negated = false;
    bool admits(char c) const;
  };
  std::string text_;
  std::vector<Token> tokens_;
};

// Matches a pattern against a text; a pattern that does not parse matches nothing.
bool glob_matches(std::string_view pattern, std::string_view text);

}  // namespace shell
