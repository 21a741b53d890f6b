// The lfloat value: ownership of its limbs, canonical form and rounding.
#include "number/lfloat.h"

#include <algorithm>
#include <atomic>
#include <cassert>
#include <cstring>
#include <limits>
#include <utility>

// Keeps each thread's working precision and gives lfloat its storage, canonical form and rounding.
// Raw limb buffers enter through lf_normalize, which rounds to lf_prec_limbs, or through
// lf_from_limbs, which does not; both end in set_limbs, which trims zero limbs, checks the
// exponent range and stores through reserve. lf_assign copies limbs directly, since its source is
// already canonical. The precision is read at the moment of rounding, so a precision scope must be
// alive around the operations it governs.
constinit thread_local int lf_prec_digits = LF_DEFAULT_DIGITS;
constinit thread_local int lf_prec_limbs = LF_DEFAULT_DIGITS / 9 + 2;

void lf_set_precision(int digits) {
    digits = std::clamp(digits, LF_MIN_DIGITS, LF_MAX_DIGITS);
    lf_prec_digits = digits;
    // The top limb may hold a single digit, hence the spare limb: 15 digits give 3 limbs, at least
    // 1 + 9 + 9 = 19 significant digits.
    lf_prec_limbs = digits / 9 + 2;
}

lf_precision_scope::lf_precision_scope(int digits)
    : saved_digits(lf_prec_digits), saved_limbs(lf_prec_limbs) {
    lf_set_precision(digits);
}

lf_precision_scope::~lf_precision_scope() {
    // Restored directly, not through lf_set_precision, whose clamp could cut a value that
    // lf_raised_precision had taken past LF_MAX_DIGITS.
    lf_prec_digits = saved_digits;
    lf_prec_limbs = saved_limbs;
}

lf_raised_precision::lf_raised_precision(int extra_limbs)
    : saved_digits(lf_prec_digits), saved_limbs(lf_prec_limbs) {
    // Not clamped, so guard limbs remain available at the top of the user's range. Two extra limbs
    // on the default take 3 limbs and 15 digits to 5 and 33.
    lf_prec_limbs += extra_limbs;
    lf_prec_digits += 9 * extra_limbs;
}

lf_raised_precision::~lf_raised_precision() {
    lf_prec_digits = saved_digits;
    lf_prec_limbs = saved_limbs;
}

namespace {
// One flag for the whole process, unlike the precision, which is per thread.
std::atomic<bool> cancel_requested{false};
static_assert(std::atomic<bool>::is_always_lock_free, "set from a signal handler");
}   // namespace

// Setting and clearing are sequentially consistent, so a front end can
// order them against its own bookkeeping; only the frequent check is relaxed.
void lf_request_cancel() noexcept {
    cancel_requested.store(true);
}

// Raising interrupted does not lower the flag: until this runs, every further lf_normalize raises
// again, on any thread.
void lf_clear_cancel() noexcept {
    cancel_requested.store(false);
}

bool lf_cancel_requested() noexcept {
    return cancel_requested.load(std::memory_order_relaxed);
}

lf_exception::lf_exception(const lf_error& error, std::string detail)
    : code(error.code), error(error), detail(std::move(detail)) {}

const char* lf_exception::what() const noexcept {
    return "an error of the computation (lf_exception; its words are the language's)";
}

void lf_raise(const lf_error& error, const char* detail) {
    throw lf_exception(error, detail);
}

// The new object starts with inline capacity and no heap array, so only a value longer than
// INLINE_LIMBS allocates, whatever array the source owns.
lfloat::lfloat(const lfloat& other) : size_(other.size_), exp_(other.exp_) {
    const int n = length();
    std::memcpy(n <= INLINE_LIMBS ? inline_ : reserve(n), other.storage(),
                static_cast<std::size_t>(n) * sizeof(std::int32_t));
}

lfloat& lfloat::operator=(const lfloat& other) {
    lf_assign(this, &other);
    return *this;
}

// Never shrinks. The members change only after the allocation succeeds, so a failed one leaves the
// old value whole.
std::int32_t* lfloat::reserve(int count) {
    if (count > capacity_) {
        heap_ = std::make_unique_for_overwrite<std::int32_t[]>(count);
        capacity_ = count;
    }
    return storage();
}

bool lfloat::is_canonical() const {
    if (size_ == 0) return exp_ == 0;
    const std::int32_t* l = storage();
    const int n = length();
    if (n > capacity_ || l[0] == 0 || l[n - 1] == 0) return false;
    return std::all_of(l, l + n, [](std::int32_t limb) { return limb >= 0 && limb < LF_BASE; });
}

lfloat* lf_assign(lfloat* target, const lfloat* source) {
    // Needed beyond speed: memcpy must not be given overlapping limbs.
    if (target == source) return target;
    if (source == nullptr || source->is_zero()) {
        target->size_ = 0;
        target->exp_ = 0;
        return target;
    }
    const int n = source->length();
    std::memcpy(target->reserve(n), source->storage(), n * sizeof(std::int32_t));
    target->size_ = source->size_;
    target->exp_ = source->exp_;
    return target;
}

// With exponent 5, the buffer 0 0 7 0 becomes the single limb 7 with exponent 3.
void lfloat::set_limbs(int sign, std::int64_t exponent, const std::int32_t* buffer, int count) {
    assert(count >= 0 && (count == 0 || buffer != nullptr));
    int first = 0;
    while (first < count && buffer[first] == 0) ++first;
    count -= first;
    exponent -= first;
    buffer += first;
    while (count > 0 && buffer[count - 1] == 0) --count;

    // Tested before the range, so a zero result never raises, however extreme its exponent.
    if (count == 0) {
        size_ = 0;
        exp_ = 0;
        return;
    }
    if (exponent > std::numeric_limits<std::int32_t>::max()) lf_raise(lf_errors::overflow);
    if (exponent < std::numeric_limits<std::int32_t>::min()) lf_raise(lf_errors::underflow);
    // The buffer may be this value's own limbs, which reserve keeps in place
    // because they already fit.
    std::memmove(reserve(count), buffer, count * sizeof(std::int32_t));
    exp_ = static_cast<std::int32_t>(exponent);
    size_ = sign < 0 ? -count : count;
    assert(is_canonical());
}

lfloat lf_from_limbs(int sign, std::int64_t exponent, const std::int32_t* limbs, int count) {
    assert(std::all_of(limbs, limbs + count, [](std::int32_t l) { return l >= 0 && l < LF_BASE; }));
    lfloat r;
    r.set_limbs(sign, exponent, limbs, count);
    return r;
}

// The remainder is forced into 0 .. 8 because % truncates toward zero: for decimal_exponent -1, r
// is 8 and s is -1.
lfloat lf_from_integer(int sign, std::uint64_t m, std::int64_t decimal_exponent) {
    if (m == 0 || sign == 0) return lfloat();
    // With e = 9 s + r, 0 <= r < 9: m * 10^r (below 2^64 * 10^8 < 10^36,
    // four limbs) shifted by s limbs.
    const std::int64_t r = ((decimal_exponent % 9) + 9) % 9, s = (decimal_exponent - r) / 9;
    if (r == 0) {                // the limbs of m as they are, the most common case
        std::int32_t limbs[3];   // 2^64 < 10^27
        int count = 0;
        for (std::uint64_t rest = m; rest != 0; rest /= LF_BASE) ++count;
        for (int k = count - 1; k >= 0; --k, m /= LF_BASE)
            limbs[k] = static_cast<std::int32_t>(m % LF_BASE);
        // An integer of count limbs is 0.L0 L1 ... times the base to the power count, hence s +
        // count.
        return lf_from_limbs(sign, s + count, limbs, count);
    }
    std::uint64_t up = 1;
    for (std::int64_t k = 0; k < r; ++k) up *= 10;
    std::int32_t limbs[4];
    std::uint64_t carry = 0;
    // For 25 * 10^-1, up is 10^8: the limbs become 0 0 2 500000000 with exponent 3, trimmed to 2
    // 500000000 with exponent 1, which is 2.5.
    for (int k = 3; k > 0; --k) {
        // Stays below 10^17, as the carry is below 10^8.
        const std::uint64_t x = m % LF_BASE * up + carry;
        limbs[k] = static_cast<std::int32_t>(x % LF_BASE);
        carry = x / LF_BASE;
        m /= LF_BASE;
    }
    limbs[0] = static_cast<std::int32_t>(carry);   // m is 0 by now: 2^64 < 10^27
    return lf_from_limbs(sign, s + 4, limbs, 4);
}

void lfloat::lf_normalize(int sign, std::int64_t exponent, std::int32_t* buffer, int count) {
    assert(count >= 0 && (count == 0 || buffer != nullptr));
    assert(
        std::all_of(buffer, buffer + count, [](std::int32_t l) { return l >= 0 && l < LF_BASE; }));
    // A safe point: nothing has changed yet, and every long computation
    // comes here many times a millisecond.
    if (lf_cancel_requested()) lf_raise(lf_errors::interrupted);

    // Leading zero limbs only move the point.
    int first = 0;
    while (first < count && buffer[first] == 0) ++first;
    count -= first;
    exponent -= first;
    buffer += first;

    // Round half up on the first dropped limb alone.
    const int keep = lf_prec_limbs;
    // Leading zeros are gone by now, so keep counts significant limbs.
    if (count > keep) {
        bool carry = buffer[keep] >= LF_BASE / 2;
        count = keep;
        // Keeping 3 limbs, 1 999999999 999999999 500000000 becomes 2 0 0, and set_limbs drops the
        // zeros.
        for (int j = keep - 1; carry && j >= 0; --j) {
            if (buffer[j] == LF_BASE - 1) {
                buffer[j] = 0;
            } else {
                ++buffer[j];
                carry = false;
            }
        }
        if (carry) {   // 0.999...9 became 1.0: one limb, one place up
            // The loop has left every kept limb zero, so one limb holds the whole value.
            buffer[0] = 1;
            count = 1;
            ++exponent;
        }
    }
    set_limbs(sign, exponent, buffer, count);
    assert(length() <= lf_prec_limbs);
}

void lfloat::lf_negate() {
    // Zero stays canonical, since its size has no sign to flip.
    size_ = -size_;
}

lfloat lfloat::operator+(const lfloat& b) const {
    lfloat r;
    lf_add(&r, this, &b);
    return r;
}

lfloat lfloat::operator-(const lfloat& b) const {
    lfloat r;
    lf_sub(&r, this, &b);
    return r;
}

lfloat lfloat::operator*(const lfloat& b) const {
    lfloat r;
    lf_mul(&r, this, &b);
    return r;
}

lfloat lfloat::operator/(const lfloat& b) const {
    if (b.is_zero()) lf_raise(lf_errors::division_by_zero);
    lfloat r;
    lf_div(&r, this, &b);
    return r;
}

lfloat& lfloat::operator/=(const lfloat& b) {
    if (b.is_zero()) lf_raise(lf_errors::division_by_zero);
    // lf_div stores its result only after its last read of the operands, so even x /= x works.
    lf_div(this, this, &b);
    return *this;
}
