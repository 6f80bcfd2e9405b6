/*
 * Hashes with 64-bit FNV-1a and prints hashes as 16 hex digits; contentFingerprint and
 * ContentFingerprinter both yield "<size> <hash>\n", matching because fnv1a resumes from the
 * running hash.
 */
#include "model/filesafety/fingerprint.h"

#include <cstdio>

namespace pvz {
namespace {

// FNV-1a over bytes, from h on.
template <typename Bytes> std::uint64_t fnv1a(const Bytes& bytes, std::uint64_t h = 14695981039346656037ull) {
    for (const auto c : bytes) {
        // Each byte is taken unsigned, so a text and a byte span holding the same bytes hash
        // alike.
        h ^= static_cast<unsigned char>(c);
        h *= 1099511628211ull;
    }
    return h;
}

std::string hex16(std::uint64_t value) {
    char text[17];
    // %016llx zero-pads, so each key is exactly 16 digits; text holds them and the terminator.
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(value));
    return text;
}

} // namespace

std::string textKey(std::string_view text) {
    return hex16(fnv1a(text));
}

std::string contentFingerprint(std::span<const std::uint8_t> content) {
    return std::to_string(content.size()) + " " + hex16(fnv1a(content)) + "\n";
}

void ContentFingerprinter::add(std::span<const std::uint8_t> piece) {
    size_ += piece.size();
    hash_ = fnv1a(piece, hash_);
}

std::string ContentFingerprinter::fingerprint() const {
    return std::to_string(size_) + " " + hex16(hash_) + "\n";
}

std::optional<std::uint64_t> fingerprintSize(const std::string& fingerprint) {
    unsigned long long size = 0;
    // Only the leading size is read; the hash after it is not checked.
    if (std::sscanf(fingerprint.c_str(), "%llu ", &size) != 1) return std::nullopt;
    return size;
}

std::string wrongSizeText(std::uint64_t holds, std::uint64_t said) {
    // Only holds chooses between byte and bytes; said is printed as a bare number.
    return "it holds " + std::to_string(holds) + (holds == 1 ? " byte" : " bytes") + " instead of " +
           std::to_string(said);
}

} // namespace pvz
