#pragma once
// Little-endian field I/O over memory buffers. Files are read whole and written whole, so
// readers and writers of the binary formats work on bytes and never see a half-done file.
#include "model/real48.h"

#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <vector>

namespace pvz {

class ByteWriter {
public:
    std::vector<std::uint8_t>& buffer() { return buf_; }
    const std::vector<std::uint8_t>& buffer() const { return buf_; }
    std::size_t size() const { return buf_.size(); }

    void u8(std::uint8_t v) { buf_.push_back(v); }
    void i16(std::int16_t v) { le(static_cast<std::uint16_t>(v), 2); }
    void i32(std::int32_t v) { le(static_cast<std::uint32_t>(v), 4); }
    void f64(double v) {
        std::uint64_t bits;
        std::memcpy(&bits, &v, 8);
        le(bits, 8);
    }
    void bytes(const void* p, std::size_t n) {
        const auto* b = static_cast<const std::uint8_t*>(p);
        buf_.insert(buf_.end(), b, b + n);
    }
    void zeros(std::size_t n) { buf_.insert(buf_.end(), n, 0); }
    // Throws std::range_error when the value does not fit the six-byte format.
    void real48(double v);

private:
    void le(std::uint64_t v, int n) {
        for (int i = 0; i < n; ++i) buf_.push_back(static_cast<std::uint8_t>((v >> (8 * i)) & 0xFF));
    }
    std::vector<std::uint8_t> buf_;
};

// Reads fields in order; the first read past the end sets failed() and names the field.
// Every later read returns zeros, so a reader can finish its walk and check once.
class ByteReader {
public:
    explicit ByteReader(std::span<const std::uint8_t> data) : data_(data) {}

    bool failed() const { return failed_; }
    const std::string& failedField() const { return failedField_; }
    std::size_t pos() const { return pos_; }
    std::size_t remaining() const { return failed_ ? 0 : data_.size() - pos_; }

    // Returns a pointer to n bytes, or nullptr (and the failure) when fewer remain.
    const std::uint8_t* take(std::size_t n, const char* field) {
        if (failed_) return nullptr;
        if (data_.size() - pos_ < n) {
            failed_ = true;
            failedField_ = field;
            return nullptr;
        }
        const std::uint8_t* p = data_.data() + pos_;
        pos_ += n;
        return p;
    }
    std::uint8_t u8(const char* field) {
        const auto* p = take(1, field);
        return p ? p[0] : 0;
    }
    std::int16_t i16(const char* field) { return static_cast<std::int16_t>(le(2, field)); }
    std::int32_t i32(const char* field) { return static_cast<std::int32_t>(le(4, field)); }
    double f64(const char* field) {
        const std::uint64_t bits = le(8, field);
        double v;
        std::memcpy(&v, &bits, 8);
        return v;
    }
    double real48(const char* field) {
        const auto* p = take(6, field);
        return p ? decodeReal48(p) : 0.0;
    }
    bool bytes(void* out, std::size_t n, const char* field) {
        const auto* p = take(n, field);
        if (!p) return false;
        std::memcpy(out, p, n);
        return true;
    }

private:
    std::uint64_t le(int n, const char* field) {
        const auto* p = take(static_cast<std::size_t>(n), field);
        if (!p) return 0;
        std::uint64_t v = 0;
        for (int i = n - 1; i >= 0; --i) v = (v << 8) | p[i];
        return v;
    }
    std::span<const std::uint8_t> data_;
    std::size_t pos_ = 0;
    bool failed_ = false;
    std::string failedField_;
};

} // namespace pvz
