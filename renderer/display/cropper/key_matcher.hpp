#pragma once

#include <QChar>
#include <QString>
#include <QStringView>

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <utility>
#include <vector>

// Finds the keys of the abbreviation table in a text ignoring case, left to
// right and without overlaps, in one pass over the text per key length.
// Texts are compared as codes: `KeyAlphabet` gives each character of the
// keys, case-folded, a code from 1 on, and every other character 0, which
// no key holds. QChar's case folding makes a character equal to a key's
// exactly when a case-insensitive regular expression of the key matches it.
namespace vq::odr::renderer {

using KeyCode = std::uint8_t;
using KeyCodes = std::vector<KeyCode>;

class KeyAlphabet {
public:
    KeyAlphabet() = default;
    // Throws std::length_error when the keys hold more than 255 characters
    // that differ ignoring case.
    explicit KeyAlphabet(std::span<const QString> keys);

    KeyCode code(QChar character) const
    {
        return character.unicode() < ascii_.size() ? ascii_[character.unicode()] : otherCode(character);
    }
    // Appends the codes of the text's characters.
    void encode(QStringView text, KeyCodes& codes) const;
    // The number of codes, 0 included.
    std::size_t size() const { return others_.size() + asciiCount_ + 1; }

private:
    KeyCode otherCode(QChar character) const;

    std::array<KeyCode, 128> ascii_{};
    std::size_t asciiCount_ = 0;
    // Case-folded characters beyond ASCII and their codes, by character.
    std::vector<std::pair<char16_t, KeyCode>> others_;
};

// The keys of one length, found by their last two codes: a window of the
// text whose last pair of codes ends no key moves on by as far as that pair
// is from the end of any key (the pair that ends no key at all, by the
// length less one), and only a window whose last pair ends a key is compared
// with the keys.
class KeyMatcher {
public:
    struct Match {
        // -1 when there is none.
        qsizetype position;
        // The key found, as an index into the keys given to the constructor.
        std::size_t key;
    };

    KeyMatcher() = default;
    // `keys` are not empty, all of one length and unique ignoring case.
    KeyMatcher(const KeyAlphabet& alphabet, std::span<const QString> keys);

    // The first key that starts at `from` or later in the text of `codes`.
    Match find(const KeyCodes& codes, qsizetype from) const;
    qsizetype length() const { return length_; }
    std::size_t keyCount() const { return order_.size(); }

private:
    // The pair of codes that ends at `end` (the code alone for keys of one
    // character).
    std::size_t pairAt(const KeyCode* end) const
    {
        return length_ > 1 ? end[-1] * alphabetSize_ + end[0] : end[0];
    }
    // Whether the window of the key length at `start` is a key; which one.
    bool isKey(const KeyCode* start, std::size_t& key) const;

    qsizetype length_ = 0;
    std::size_t alphabetSize_ = 0;
    // For each pair of codes, how far a window that ends with it moves on.
    std::vector<std::uint8_t> shifts_;
    // The keys' codes, key after key, in ascending order.
    KeyCodes sortedKeys_;
    // For each key in that order, its index among the keys given.
    std::vector<std::size_t> order_;
};

}  // namespace vq::odr::renderer
