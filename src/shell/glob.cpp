/*
 * Compiles a glob pattern into tokens once and matches whole texts against them. parse folds each
 * run of stars into one token, keeps escaped characters as literals and stores set contents
 * unparsed. matches walks the text keeping one backtracking point, the latest star, so a failed
 * step makes that star swallow one more character.
 */
#include "shell/glob.hpp"

namespace shell {

bool Glob::Token::admits(char c) const {
  if (kind == Kind::any_one) return true;
  if (kind == Kind::literal) return chars.size() == 1 && chars[0] == c;
  bool found = false;
  for (std::size_t i = 0; i < chars.size() && !found; ++i) {
    // A range is a character, a dash and a character: [a-z] admits c from a to z, while a leading
    // or trailing dash, as in [-a], is taken literally.
    if (i + 2 < chars.size() && chars[i + 1] == '-') {
      found = chars[i] <= c && c <= chars[i + 2];
      i += 2;
    } else {
      found = chars[i] == c;
    }
  }
  // The negated flag flips the set's answer, so [!a-c] admits d.
  return found != negated;
}

std::expected<Glob, std::string> Glob::parse(std::string_view pattern) {
  if (pattern.empty()) return std::unexpected("empty pattern");
  Glob glob;
  glob.text_ = pattern;
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    const char c = pattern[i];
    if (c == '*') {
      // Consecutive stars match the same as one, so a single token keeps backtracking simple.
      if (glob.tokens_.empty() || glob.tokens_.back().kind != Token::Kind::any_run)
        glob.tokens_.push_back({Token::Kind::any_run, {}});
    } else if (c == '?') {
      glob.tokens_.push_back({Token::Kind::any_one, {}});
    } else if (c == '\\') {
      if (++i == pattern.size()) return std::unexpected("pattern ends in an escape: " + glob.text_);
      glob.tokens_.push_back({Token::Kind::literal, std::string(1, pattern[i])});
    } else if (c == '[') {
      Token set{Token::Kind::set, {}};
      std::size_t j = i + 1;
      if (j < pattern.size() && pattern[j] == '!') {
        set.negated = true;
        ++j;
      }
      const std::size_t first = j;
      while (j < pattern.size() && (pattern[j] != ']' || j == first)) set.chars += pattern[j++];
      if (j == pattern.size()) return std::unexpected("unclosed character set in " + glob.text_);
      glob.tokens_.push_back(std::move(set));
      i = j;
    } else {
      glob.tokens_.push_back({Token::Kind::literal, std::string(1, c)});
    }
  }
  return glob;
}

bool Glob::matches(std::string_view text) const {
  std::size_t token = 0, at = 0;
  std::size_t star = tokens_.size(), resume = 0;
  while (at < text.size()) {
    if (token < tokens_.size() && tokens_[token].kind == Token::Kind::any_run) {
      star = token++;
      resume = at;
    } else if (token < tokens_.size() && tokens_[token].admits(text[at])) {
      ++token;
      ++at;
    } else if (star != tokens_.size()) {
      token = star + 1;
      at = ++resume;
    } else {
      return false;
    }
  }
  while (token < tokens_.size() && tokens_[token].kind == Token::Kind::any_run) ++token;
  return token == tokens_.size();
}

bool glob_matches(std::string_view pattern, std::string_view text) {
  const auto glob = Glob::parse(pattern);
  return glob && glob->matches(text);
}

}  // namespace shell
