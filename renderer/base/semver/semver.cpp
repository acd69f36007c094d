#include "base/semver/semver.hpp"

#include <array>
#include <stdexcept>

namespace semver {

namespace {

constexpr std::array<std::string_view, 3> prerelease_words{"alpha", "beta", "rc"};

[[noreturn]] void refuse()
{
    throw std::invalid_argument("semver::version::from_string invalid version.");
}

// Reads text from its front.
class reader {
public:
    explicit reader(std::string_view text) : rest_(text) {}

    bool at_end() const { return rest_.empty(); }

    // Takes `c` when it comes next.
    bool skip(char c)
    {
        if (rest_.empty() || rest_.front() != c) {
            return false;
        }
        rest_.remove_prefix(1);
        return true;
    }

    // One or more decimal digits with a value of at most 255.
    std::uint8_t number()
    {
        unsigned value = 0;
        std::size_t digits = 0;
        for (; digits < rest_.size() && rest_[digits] >= '0' && rest_[digits] <= '9'; ++digits) {
            value = value * 10 + unsigned(rest_[digits] - '0');
            if (value > 255) {
                refuse();
            }
        }
        if (digits == 0) {
            refuse();
        }
        rest_.remove_prefix(digits);
        return static_cast<std::uint8_t>(value);
    }

    // The longest of the pre-release words that the text starts with, compared
    // without regard to letter case.
    prerelease word()
    {
        for (std::size_t kind = 0; kind < prerelease_words.size(); ++kind) {
            const std::string_view word = prerelease_words[kind];
            if (rest_.size() >= word.size() && equal_ignoring_case(rest_.substr(0, word.size()), word)) {
                rest_.remove_prefix(word.size());
                return static_cast<prerelease>(kind);
            }
        }
        refuse();
    }

private:
    static bool equal_ignoring_case(std::string_view text, std::string_view lower_word)
    {
        for (std::size_t i = 0; i < text.size(); ++i) {
            const char c = text[i];
            if ((c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c) != lower_word[i]) {
                return false;
            }
        }
        return true;
    }

    std::string_view rest_;
};

}  // namespace

version version::from_string(std::string_view text)
{
    reader in(text);
    version result;
    result.major = in.number();
    if (!in.skip('.')) {
        refuse();
    }
    result.minor = in.number();
    if (!in.skip('.')) {
        refuse();
    }
    result.patch = in.number();
    if (in.at_end()) {
        return result;
    }
    if (!in.skip('-')) {
        refuse();
    }
    result.prerelease_kind = in.word();
    if (in.at_end()) {
        return result;
    }
    if (!in.skip('.')) {
        refuse();
    }
    result.prerelease_number = in.number();
    if (!in.at_end()) {
        refuse();
    }
    return result;
}

std::string version::to_string() const
{
    std::string text = std::to_string(major) + '.' + std::to_string(minor) + '.' + std::to_string(patch);
    if (prerelease_kind == prerelease::none) {
        return text;
    }
    const auto kind = static_cast<std::size_t>(prerelease_kind);
    if (kind >= prerelease_words.size()) {
        throw std::invalid_argument("semver::version::to_string invalid pre-release kind.");
    }
    text += '-';
    text += prerelease_words[kind];
    if (prerelease_number != 0) {
        text += '.' + std::to_string(prerelease_number);
    }
    return text;
}

}  // namespace semver
