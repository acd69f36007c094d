/*
 * Turns keys and texts into small codes and searches the codes with a skip table. KeyAlphabet
 * numbers the folded characters; KeyMatcher encodes its keys with it, derives the shifts and sorts
 * the keys for binary search. The codes given to find must come from the same alphabet as the
 * matcher's, because they index its shift table directly.
 */
#include "display/cropper/key_matcher.hpp"

#include <algorithm>
#include <limits>
#include <numeric>
#include <stdexcept>

namespace vq::odr::renderer {
namespace {

char16_t folded(QChar character)
{
    return character.toCaseFolded().unicode();
}

}  // namespace

// The keys "Ab" and "bc" give a the code 1, b 2 and c 3, so size() is 4 with the 0.
KeyAlphabet::KeyAlphabet(std::span<const QString> keys)
{
    // Codes in the order the characters first appear.
    std::vector<char16_t> characters;
    for (const QString& key : keys) {
        for (const QChar character : key) {
            if (std::find(characters.begin(), characters.end(), folded(character)) == characters.end()) {
                characters.push_back(folded(character));
            }
        }
    }
    // A code is one byte and 0 is taken by characters outside the keys, which leaves 255.
    if (characters.size() > std::numeric_limits<KeyCode>::max()) {
        throw std::length_error("KeyAlphabet: more than 255 key characters");
    }
    std::array<KeyCode, 128> byFolded{};
    for (std::size_t i = 0; i < characters.size(); ++i) {
        const auto code = static_cast<KeyCode>(i + 1);
        if (characters[i] < byFolded.size()) {
            byFolded[characters[i]] = code;
            ++asciiCount_;
        } else {
            others_.emplace_back(characters[i], code);
        }
    }
    // otherCode searches this by bisection, so it must be in order.
    std::sort(others_.begin(), others_.end());
    // ASCII folds to ASCII.
    for (char16_t character = 0; character < ascii_.size(); ++character) {
        // Filled for both cases, so that code() needs no folding for ASCII: A and a read the same
        // slot.
        ascii_[character] = byFolded[folded(QChar(character))];
    }
}

KeyCode KeyAlphabet::otherCode(QChar character) const
{
    // Some characters beyond ASCII fold to ASCII letters (the Kelvin sign
    // to k, the long s to s).
    const char16_t fold = folded(character);
    if (fold < ascii_.size()) {
        return ascii_[fold];
    }
    // Codes start at 1, so a pair with code 0 sorts just before the entry of the same character,
    // and the search lands on it.
    const auto found = std::lower_bound(others_.begin(), others_.end(), std::pair<char16_t, KeyCode>(fold, 0));
    return found != others_.end() && found->first == fold ? found->second : 0;
}

void KeyAlphabet::encode(QStringView text, KeyCodes& codes) const
{
    const std::size_t start = codes.size();
    codes.resize(start + static_cast<std::size_t>(text.size()));
    std::transform(text.begin(), text.end(), codes.begin() + static_cast<std::ptrdiff_t>(start),
                   [this](QChar character) { return code(character); });
}

// Reads the first key for the length, so the span must hold at least one key.
KeyMatcher::KeyMatcher(const KeyAlphabet& alphabet, std::span<const QString> keys)
    : length_(keys.front().size()), alphabetSize_(alphabet.size()), order_(keys.size())
{
    const auto length = static_cast<std::size_t>(length_);
    const std::size_t pair = length > 1 ? 2 : 1;
    // Past this, a window whose last pair is in no key holds no key either.
    const std::size_t farthest = std::min<std::size_t>(length - pair + 1, std::numeric_limits<KeyCode>::max());
    // Pairs found in no key keep this default. Capping it at 255 to fit a byte only makes steps
    // shorter, so no match is skipped.
    shifts_.assign(pair == 2 ? alphabetSize_ * alphabetSize_ : alphabetSize_, static_cast<KeyCode>(farthest));
    std::vector<KeyCodes> codes(keys.size());
    for (std::size_t i = 0; i < keys.size(); ++i) {
        alphabet.encode(keys[i], codes[i]);
        // For the key "abcd" the pair ab gets 2, bc 1 and cd 0, while other pairs keep 3. The
        // smallest distance over the keys wins, since a larger one could jump past a match.
        for (std::size_t end = pair - 1; end < length; ++end) {
            KeyCode& shift = shifts_[pairAt(codes[i].data() + end)];
            shift = std::min(shift, static_cast<KeyCode>(std::min(length - 1 - end, farthest)));
        }
    }
    // Indices are sorted instead of the keys, so that a hit in the sorted codes can be traced back
    // to the caller's numbering.
    std::iota(order_.begin(), order_.end(), std::size_t{0});
    std::sort(order_.begin(), order_.end(), [&codes, length](std::size_t a, std::size_t b) {
        for (std::size_t i = 0; i < length; ++i) {
            if (codes[a][i] != codes[b][i]) {
                return codes[a][i] < codes[b][i];
            }
        }
        return false;
    });
    sortedKeys_.reserve(keys.size() * length);
    for (const std::size_t key : order_) {
        sortedKeys_.insert(sortedKeys_.end(), codes[key].begin(), codes[key].end());
    }
}

// Bisects the sorted keys, comparing whole windows; `key` is written only on a hit.
bool KeyMatcher::isKey(const KeyCode* start, std::size_t& key) const
{
    const auto length = static_cast<std::size_t>(length_);
    // -1, 0 or 1 as the key of that index orders before, as or after the window.
    auto compare = [this, start, length](std::size_t index) {
        const KeyCode* candidate = sortedKeys_.data() + index * length;
        for (std::size_t i = 0; i < length; ++i) {
            if (candidate[i] != start[i]) {
                return candidate[i] < start[i] ? -1 : 1;
            }
        }
        return 0;
    };
    std::size_t low = 0;
    std::size_t high = order_.size();
    while (low < high) {
        const std::size_t middle = (low + high) / 2;
        const int order = compare(middle);
        if (order == 0) {
            key = order_[middle];
            return true;
        }
        if (order < 0) {
            low = middle + 1;
        } else {
            high = middle;
        }
    }
    return false;
}

KeyMatcher::Match KeyMatcher::find(const KeyCodes& codes, qsizetype from) const
{
    const auto length = static_cast<std::size_t>(length_);
    const auto first = static_cast<std::size_t>(from);
    // The test of `first` comes before the subtraction, which would otherwise wrap around. A
    // default-constructed matcher has length 0 and finds nothing.
    if (length == 0 || first > codes.size() || codes.size() - first < length) {
        return {-1, 0};
    }
    const KeyCode* text = codes.data();
    // The windows by their last code.
    for (std::size_t end = first + length - 1; end < codes.size();) {
        // Searching "xxabcd" for "abcd" starts with the window ending at index 3: its pair ab
        // moves it on by 2, the pair cd at index 5 has shift 0, and the comparison gives position
        // 2.
        if (const KeyCode shift = shifts_[pairAt(text + end)]; shift > 0) {
            end += shift;
            continue;
        }
        std::size_t key = 0;
        const std::size_t start = end + 1 - length;
        if (isKey(text + start, key)) {
            return {static_cast<qsizetype>(start), key};
        }
        // The pair ends some key but the window is none, so only the next position can be tried
        // without missing one.
        ++end;
    }
    return {-1, 0};
}

}  // namespace vq::odr::renderer
