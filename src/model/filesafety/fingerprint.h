#pragma once
// Short, stable stand-ins for texts and contents, for the names and records of the files saves
// make.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace pvz {

// A short, stable stand-in for a text (a path or a name) in the names of the files saves make.
std::string textKey(std::string_view text);

// What a record holds for content: its size and checksum, as text.
std::string contentFingerprint(std::span<const std::uint8_t> content);

// contentFingerprint of content taken in piece by piece, so that a large file is checked without
// being held whole.
class ContentFingerprinter {
public:
    void add(std::span<const std::uint8_t> piece);
    std::string fingerprint() const;

private:
    std::uint64_t size_ = 0;
    std::uint64_t hash_ = 14695981039346656037ull;
};

// The size a fingerprint gives, or nullopt for a text that is none.
std::optional<std::uint64_t> fingerprintSize(const std::string& fingerprint);

// Says that a kept file holds another size than its fingerprint gives, as in
// "it holds 1 byte instead of 2".
std::string wrongSizeText(std::uint64_t holds, std::uint64_t said);

} // namespace pvz
