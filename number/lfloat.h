// Decimal floating point: the one number type of Tarvix.
//
// An lfloat is sign * 0.L0 L1 L2 ... * 10^(9 * exp), with limbs in base
// 10^9, most significant first. Canonical form: zero has no limbs and exponent
// 0; otherwise the first and the last limb are not zero and every limb is
// below the base. Products, quotients and every sum or difference of two
// operands that overlap are rounded to lf_prec_limbs limbs by lf_normalize
// (half up on the first dropped limb). Not rounded: copies, lf_scaled,
// lf_from_limbs, and a sum or difference whose other operand is zero or too
// small to reach the rounding limb, which returns the larger operand as it
// stands (possibly longer than lf_prec_limbs). Errors are thrown as
// lf_exception.
#pragma once

#include <cstdint>
#include <cstring>
#include <exception>
#include <memory>
#include <string>
#include <string_view>

#include "number/errors.h"

constexpr std::int32_t LF_BASE = 1000000000;

// The user's range of digits, and the precision a run starts with.
constexpr int LF_MIN_DIGITS = 6;
constexpr int LF_MAX_DIGITS = 2000;
constexpr int LF_DEFAULT_DIGITS = 15;

// Working precision: the digits shown, and the limbs every result holds
// (lf_prec_digits / 9 + 2, plus the extra limbs of any live
// lf_raised_precision). Each thread has its own, starting at
// LF_DEFAULT_DIGITS: it is the context of the computation running there,
// which an evaluator sets from its own precision for each line it evaluates
// (lf_precision_scope). Everyone reads them; only lf_set_precision and the
// two scopes write them.
extern constinit thread_local int lf_prec_digits;
extern constinit thread_local int lf_prec_limbs;

// Sets the thread's working precision, clamped to LF_MIN_DIGITS .. LF_MAX_DIGITS.
void lf_set_precision(int digits);

// Sets the thread's working precision (clamped) for its lifetime, and
// restores the one before on the way out, exceptions included.
class lf_precision_scope {
public:
    explicit lf_precision_scope(int digits);
    ~lf_precision_scope();
    lf_precision_scope(const lf_precision_scope&) = delete;
    lf_precision_scope& operator=(const lf_precision_scope&) = delete;

private:
    int saved_digits;
    int saved_limbs;
};

// Raises the working precision by a number of limbs (and 9 digits for each)
// for its lifetime, and restores it on the way out, exceptions included.
class lf_raised_precision {
public:
    explicit lf_raised_precision(int extra_limbs);
    ~lf_raised_precision();
    lf_raised_precision(const lf_raised_precision&) = delete;
    lf_raised_precision& operator=(const lf_raised_precision&) = delete;

private:
    int saved_digits;
    int saved_limbs;
};

// Interrupting a computation from another thread (or a signal handler): the
// request is an atomic flag that lf_normalize, which every computed
// result passes, checks and answers by raising lf_errors::interrupted. The
// front end clears it before it hands over a line, so that a request made
// for an earlier line cannot stop this one, and none made after is lost.
void lf_request_cancel() noexcept;
void lf_clear_cancel() noexcept;
bool lf_cancel_requested() noexcept;

class lf_exception : public std::exception {
public:
    explicit lf_exception(const lf_error& error, std::string detail = {});
    // A fixed text: the number layer has no words for its errors (the
    // language layer's error table has them).
    const char* what() const noexcept override;

    int code;   // error.code
    lf_error error;
    std::string detail;   // what the error is about, or empty
};

class lfloat {
public:
    lfloat() = default;
    // The program's own literals and number texts, read by lf_from_text;
    // null is zero. A text that is not a number (see lf_is_number_text) is
    // a fault of the program: it reads as zero, as lf_from_text has it, and
    // the malformed-literal handler is told.
    explicit lfloat(const char* text);
    explicit lfloat(double d);   // to 15 significant digits, as "%.15g"
    lfloat(const lfloat& other);
    // A heap array moves over; inline limbs are copied, all of them (a
    // fixed copy is shorter code than one of length() limbs). The source is
    // left zero. In the header: values move at every step of a line.
    lfloat(lfloat&& other) noexcept
        : size_(other.size_),
          exp_(other.exp_),
          capacity_(other.capacity_),
          heap_(std::move(other.heap_)) {
        if (!heap_) std::memcpy(inline_, other.inline_, sizeof inline_);
        other.size_ = other.exp_ = 0;
        other.capacity_ = INLINE_LIMBS;
    }
    lfloat& operator=(const lfloat& other);
    lfloat& operator=(lfloat&& other) noexcept {
        if (this == &other) return *this;
        if (other.heap_) {
            heap_ = std::move(other.heap_);
            capacity_ = other.capacity_;
            other.capacity_ = INLINE_LIMBS;
        } else {
            std::memcpy(storage(), other.inline_, sizeof other.inline_);
        }
        size_ = other.size_;
        exp_ = other.exp_;
        other.size_ = other.exp_ = 0;
        return *this;
    }
    ~lfloat() = default;

    // Builds this value from a raw buffer 0.B0 B1 ... * 10^(9 * exponent),
    // rounded to lf_prec_limbs limbs. The buffer may be modified. The
    // exponent is taken wide so that callers never wrap it; a result whose
    // exponent leaves the 32-bit range raises 1001.
    void lf_normalize(int sign, std::int64_t exponent, std::int32_t* buffer, int count);
    void lf_negate();

    // Display text rounded to lf_prec_digits significant digits. The caller's
    // buffer holds at least lf_prec_digits + 15 bytes.
    char* lf_to_text(char* out) const;
    std::string to_string() const;
    double lf_to_double() const;

    bool is_zero() const { return size_ == 0; }
    int sign() const { return (size_ > 0) - (size_ < 0); }
    int length() const { return size_ < 0 ? -size_ : size_; }
    // The exponent in limbs (powers of 10^9); 0 for zero.
    std::int32_t exp() const { return exp_; }
    // The length() limbs, most significant first; null for zero.
    const std::int32_t* limbs() const { return size_ == 0 ? nullptr : storage(); }

    lfloat operator+(const lfloat& b) const;
    lfloat operator-(const lfloat& b) const;
    lfloat operator*(const lfloat& b) const;
    lfloat operator/(const lfloat& b) const;   // 3001 when b is zero
    lfloat& operator/=(const lfloat& b);       // 3001 when b is zero

private:
    friend lfloat* lf_assign(lfloat* target, const lfloat* source);
    friend lfloat lf_from_limbs(int sign, std::int64_t exponent, const std::int32_t* limbs,
                                int count);
    friend lfloat lf_scaled(const lfloat& x, std::int64_t limbs);

    // Values this short (72 digits, the default precision with room for a
    // function's guard limbs) keep their limbs inline: no allocation for a
    // temporary. Longer ones own a heap array.
    static constexpr int INLINE_LIMBS = 8;

    const std::int32_t* storage() const { return heap_ ? heap_.get() : inline_; }
    std::int32_t* storage() { return heap_ ? heap_.get() : inline_; }
    // Storage for at least count limbs; the old limbs are not kept when it grows.
    std::int32_t* reserve(int count);
    // Stores count limbs without rounding, in canonical form; 1001 when the
    // exponent leaves the 32-bit range.
    void set_limbs(int sign, std::int64_t exponent, const std::int32_t* buffer, int count);
    bool is_canonical() const;

    std::int32_t size_ = 0;   // sign times the number of limbs; 0 is zero
    std::int32_t exp_ = 0;    // exponent in limbs (powers of 10^9)
    std::int32_t capacity_ = INLINE_LIMBS;
    std::unique_ptr<std::int32_t[]> heap_;   // null while the limbs fit inline_
    std::int32_t inline_[INLINE_LIMBS];
};

// A value from limbs 0.L0 L1 ... * 10^(9 * exponent), not rounded: leading
// and trailing zero limbs dropped, 1001 when the exponent leaves its range.
// The one way to build a value from its limbs outside number/.
lfloat lf_from_limbs(int sign, std::int64_t exponent, const std::int32_t* limbs, int count);
// sign * m * 10^decimal_exponent exactly, not rounded: a machine integer, or
// a decimal whose digits it holds, as a value (zero for m = 0).
lfloat lf_from_integer(int sign, std::uint64_t m, std::int64_t decimal_exponent = 0);

// Free operations: the result object comes first, may be an operand, and is
// returned.
lfloat* lf_assign(lfloat* target, const lfloat* source);
lfloat* lf_add(lfloat* r, const lfloat* a, const lfloat* b);
lfloat* lf_sub(lfloat* r, const lfloat* a, const lfloat* b);
lfloat* lf_mul(lfloat* r, const lfloat* a, const lfloat* b);
lfloat* lf_div(lfloat* r, const lfloat* a, const lfloat* b);
int lf_compare(const lfloat* a, const lfloat* b);
lfloat* lf_from_text(lfloat* x, const char* text);

// The value exactly, every limb, as a decimal text that keeps them apart:
// "0", or [-]0.<each limb as nine digits>e<9 * exp>. For keeping a value
// outside the program; lf_from_exact_text reads it back unchanged.
std::string lf_to_exact_text(const lfloat& x);
// Reads a text that lf_to_exact_text wrote, limbs unrounded whatever the
// working precision; false, with x unchanged, for any other text (one that
// is not canonical included).
bool lf_from_exact_text(lfloat& x, std::string_view text);

// Whether the text is a number as the program writes them: a sign, digits
// with ' or , between them, a point with more digits, an exponent.
bool lf_is_number_text(const char* text);

// Called with a malformed text given to lfloat(const char*). The default
// asserts, so a debug build stops there; the tests install one that fails.
// Setting one returns the one before; null sets the default.
using lf_malformed_literal_handler = void (*)(const char* text);
lf_malformed_literal_handler lf_set_malformed_literal_handler(lf_malformed_literal_handler handler);

// Operations with a small integer or a power of the base, in linear time,
// for series terms and argument scaling.
// x * m for 0 <= m < 10^9: the same value as x * lfloat(m), rounded the same.
lfloat lf_mul_small(const lfloat& x, std::uint32_t m);
// acc + x * m for 0 <= m < 10^9, formed exactly and rounded once by
// lf_normalize into acc: a series' step in one pass over the limbs, with no
// temporary value. An x * m too small to reach acc's rounding limb leaves
// acc as it stands, as a sum does.
void lf_add_multiple(lfloat& acc, const lfloat& x, std::uint32_t m);
// x / m for 0 < m < 10^9 (3001 when m is 0): the quotient carried to
// lf_prec_limbs + 1 significant limbs, then rounded by lf_normalize. A
// one-limb divisor makes every quotient limb exact, so this is the same value
// as x / lfloat(m) even when x holds more limbs than lf_div reads.
lfloat lf_div_small(const lfloat& x, std::uint32_t m);
// x * 10^(9 * limbs), unrounded; 1001 when the exponent leaves its range.
lfloat lf_scaled(const lfloat& x, std::int64_t limbs);

// Limb kernels over n limbs, most significant first.
int lf_add_n(std::int32_t* p, const std::int32_t* q, int n);
int lf_sub_n(std::int32_t* p, const std::int32_t* q, int n);
std::int32_t lf_mul_1(std::int32_t* p, const std::int32_t* a, int n, std::int32_t m);

// Constants, read from their texts at load time.
extern const lfloat lf_zero;
extern const lfloat lf_one;
extern const lfloat lf_two;
extern const lfloat lf_four;
