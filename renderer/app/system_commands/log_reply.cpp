#include "app/system_commands/log_reply.hpp"

#include <algorithm>
#include <array>
#include <cctype>
#include <string>

namespace vq::odr::renderer {
namespace {

constexpr std::array<std::string_view, 8> secret_keys{"password", "passwd",      "secret",       "token",
                                                      "api_key",  "apikey",      "private_key",  "authorization"};
constexpr std::string_view redacted = "[redacted]";

char lower(char c)
{
    return static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
}

bool starts_with_ignoring_case(std::string_view text, std::string_view prefix)
{
    return text.size() >= prefix.size() &&
           std::equal(prefix.begin(), prefix.end(), text.begin(), [](char a, char b) { return a == lower(b); });
}

bool ends_value(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '"' || c == '\'' || c == ',' || c == ';';
}

std::size_t skip_blanks(std::string_view text, std::size_t at)
{
    while (at < text.size() && (text[at] == ' ' || text[at] == '\t')) {
        ++at;
    }
    return at;
}

std::size_t value_end(std::string_view text, std::size_t at)
{
    while (at < text.size() && !ends_value(text[at])) {
        ++at;
    }
    return at;
}

// The length of a secret key with its separator at `at`, or 0.
std::size_t secret_key_length(std::string_view text, std::size_t at)
{
    for (const std::string_view key : secret_keys) {
        if (!starts_with_ignoring_case(text.substr(at), key)) {
            continue;
        }
        const std::size_t separator = skip_blanks(text, at + key.size());
        if (separator < text.size() && (text[separator] == '=' || text[separator] == ':')) {
            return separator + 1 - at;
        }
    }
    return 0;
}

std::string redact_secrets(std::string_view journal)
{
    std::string result;
    result.reserve(journal.size());
    std::size_t at = 0;
    while (at < journal.size()) {
        const std::size_t key = secret_key_length(journal, at);
        if (key == 0) {
            result += journal[at++];
            continue;
        }
        result.append(journal.substr(at, key));
        std::size_t value = skip_blanks(journal, at + key);
        if (value < journal.size() && (journal[value] == '"' || journal[value] == '\'')) {
            const std::size_t closing = journal.find_first_of(std::string{journal[value], '\n'}, value + 1);
            ++value;
            result.append(journal.substr(at + key, value - at - key));
            at = closing == std::string_view::npos ? journal.size() : closing;
            if (at > value) {
                result.append(redacted);
            }
            continue;
        }
        result.append(journal.substr(at + key, value - at - key));
        std::size_t end = value_end(journal, value);
        const std::string_view scheme = journal.substr(value, end - value);
        if (starts_with_ignoring_case(scheme, "bearer") || starts_with_ignoring_case(scheme, "basic")) {
            end = value_end(journal, skip_blanks(journal, end));
        }
        if (end > value) {
            result.append(redacted);
        }
        at = end;
    }
    return result;
}

}  // namespace

std::vector<std::byte> prepare_log_reply(std::string_view journal, std::size_t limit)
{
    const std::string masked = redact_secrets(journal);
    std::string_view kept = masked;
    if (kept.size() > limit) {
        const bool atLineStart = kept[kept.size() - limit - 1] == '\n';
        kept.remove_prefix(kept.size() - limit);
        if (!atLineStart) {
            const std::size_t line = kept.find('\n');
            kept.remove_prefix(line == std::string_view::npos ? kept.size() : line + 1);
        }
    }
    const auto* first = reinterpret_cast<const std::byte*>(kept.data());
    return std::vector<std::byte>(first, first + kept.size());
}

}  // namespace vq::odr::renderer
