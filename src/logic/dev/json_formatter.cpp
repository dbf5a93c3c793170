#include "logic/dev/json_formatter.h"

#include <QIODevice>
#include <QString>
#include <QStringView>
#include <algorithm>
#include <cstdlib>
#include <new>
#include <cstring>
#include <memory>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace json_formatter {
namespace {

constexpr std::size_t kReadChunk = std::size_t(1) << 20;  // streaming: bytes read at a time
constexpr std::size_t kFlushAt = std::size_t(1) << 20;    // streaming: output handed to the sink in blocks this big
constexpr std::size_t kTokenSlack = 64;                    // output room ensured before every small token

enum class State : std::uint8_t { Value, ArrayOpen, ObjectOpen, Key, Colon, AfterValue, Done };

// "\n" followed by enough spaces for the deepest indentation Format writes (and
// 16 more, as it is copied in blocks of 16 bytes).
struct IndentText {
    char text[1 + 2 * kMaxFormatDepth + 16];
    constexpr IndentText() : text{}
    {
        text[0] = '\n';
        for (std::size_t i = 1; i < sizeof text; ++i) text[i] = ' ';
    }
};
constexpr IndentText kIndent{};

inline bool isWs(unsigned char c) { return c == ' ' || c == '\n' || c == '\r' || c == '\t'; }
inline bool isDigit(unsigned char c) { return unsigned(c - '0') < 10u; }

inline const char* skipWs(const char* p, const char* end)
{
    while (p != end && isWs(static_cast<unsigned char>(*p))) {
        ++p;
#if defined(__SSE2__)
        // Indentation in pretty-printed input comes in long runs of spaces.
        while (end - p >= 16) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
            const __m128i ws = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(v, _mm_set1_epi8(' ')),
                                                         _mm_cmpeq_epi8(v, _mm_set1_epi8('\n'))),
                                            _mm_or_si128(_mm_cmpeq_epi8(v, _mm_set1_epi8('\r')),
                                                         _mm_cmpeq_epi8(v, _mm_set1_epi8('\t'))));
            const unsigned mask = static_cast<unsigned>(_mm_movemask_epi8(ws));
            if (mask != 0xFFFF) return p + __builtin_ctz(~mask);
            p += 16;
        }
#endif
    }
    return p;
}

// Length of the well-formed UTF-8 sequence whose lead byte (>= 0x80) is at p:
// 2..4, 0 when the bytes are not UTF-8 (overlong forms, surrogates and values
// above U+10FFFF included), -1 when the sequence is cut off by `end`.
inline int utf8Length(const unsigned char* p, const unsigned char* end)
{
    const unsigned c = p[0];
    const std::ptrdiff_t avail = end - p;
    if (c < 0xC2) return 0;
    if (c < 0xE0) {
        if (avail < 2) return -1;
        return (p[1] & 0xC0) == 0x80 ? 2 : 0;
    }
    if (c < 0xF0) {
        if (avail < 3) return -1;
        const unsigned c1 = p[1];
        if ((c1 & 0xC0) != 0x80 || (c == 0xE0 && c1 < 0xA0) || (c == 0xED && c1 > 0x9F)) return 0;
        return (p[2] & 0xC0) == 0x80 ? 3 : 0;
    }
    if (c < 0xF5) {
        if (avail < 4) return -1;
        const unsigned c1 = p[1];
        if ((c1 & 0xC0) != 0x80 || (c == 0xF0 && c1 < 0x90) || (c == 0xF4 && c1 > 0x8F)) return 0;
        return ((p[2] & 0xC0) == 0x80 && (p[3] & 0xC0) == 0x80) ? 4 : 0;
    }
    return 0;
}

inline int hexValue(unsigned char c)
{
    if (unsigned(c - '0') < 10u) return c - '0';
    c |= 0x20;
    if (unsigned(c - 'a') < 6u) return c - 'a' + 10;
    return -1;
}
// The four hex digits at p as a number, or -1.
inline long hex4(const char* p)
{
    long v = 0;
    for (int i = 0; i < 4; ++i) {
        const int h = hexValue(static_cast<unsigned char>(p[i]));
        if (h < 0) return -1;
        v = v * 16 + h;
    }
    return v;
}

std::string hexByte(unsigned v)
{
    static const char digits[] = "0123456789ABCDEF";
    return {digits[(v >> 4) & 0xF], digits[v & 0xF]};
}

// How the character at p reads in an error message.
std::string describeChar(const char* p, const char* end)
{
    const auto c = static_cast<unsigned char>(*p);
    if (c == '\'') return "单引号 '";
    if (c < 0x80 && (c <= 0x20 || c == 0x7F)) return "控制字符 U+00" + hexByte(c);
    const int n =
        c < 0x80 ? 1 : utf8Length(reinterpret_cast<const unsigned char*>(p), reinterpret_cast<const unsigned char*>(end));
    if (n <= 0) return "无效的 UTF-8 字节 0x" + hexByte(c);
    std::string quoted(1, '\'');
    quoted.append(p, std::size_t(n));
    quoted.push_back('\'');
    return quoted;
}

// Signals thrown out of the tokenizer: the input ran out inside a token (more
// input will follow), or the document failed.
struct NeedMore {};
struct Failure {
    Error::Kind kind;
    const char* at;  // position in the current buffer; nullptr for none, end of input for "ran out"
    std::string message;
};

// Line and column bookkeeping for a buffer whose front is dropped as input streams through.
class Tracker {
public:
    Tracker(std::size_t line, std::size_t column) : line_(line), column_(column) {}

    struct Pos {
        std::size_t line, column;
    };
    // Position of `ptr`, where `begin` is the first byte still held.
    Pos at(const char* begin, const char* ptr) const
    {
        std::size_t newlines = 0;
        const char* lineStart = begin;
        for (const char* q = begin; q < ptr;) {
            const void* nl = std::memchr(q, '\n', std::size_t(ptr - q));
            if (!nl) break;
            ++newlines;
            q = static_cast<const char*>(nl) + 1;
            lineStart = q;
        }
        const std::size_t chars = codePoints(lineStart, ptr);
        if (newlines == 0) return {line_, column_ + chars};
        return {line_ + newlines, 1 + chars};
    }
    // The bytes [begin, upto) are dropped; keep the position they end at.
    void discard(const char* begin, const char* upto)
    {
        if (upto == begin) return;
        const char* q = upto;
        while (q > begin && isWs(static_cast<unsigned char>(q[-1]))) --q;
        if (q > begin) {
            lastSignificantEnd_ = at(begin, q);
            haveLast_ = true;
        }
        const Pos p = at(begin, upto);
        line_ = p.line;
        column_ = p.column;
    }
    // Where "the input ended" errors point: just after the last byte that is not white space.
    Pos endOfText(const char* begin, const char* end) const
    {
        const char* q = end;
        while (q > begin && isWs(static_cast<unsigned char>(q[-1]))) --q;
        if (q == begin && haveLast_) return lastSignificantEnd_;
        return at(begin, q);
    }

private:
    // Characters in [b, e): every byte that is not a UTF-8 continuation byte.
    static std::size_t codePoints(const char* b, const char* e)
    {
        std::size_t n = 0;
#if defined(__SSE2__)
        // Signed, continuation bytes are -128..-65; the others compare greater than 0xBF.
        // Each 0xFF match is subtracted from byte counters, summed every 255 blocks.
        const __m128i lastContinuation = _mm_set1_epi8(static_cast<char>(0xBF));
        while (e - b >= 16) {
            __m128i counts = _mm_setzero_si128();
            for (int i = 0; i < 255 && e - b >= 16; ++i, b += 16) {
                const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b));
                counts = _mm_sub_epi8(counts, _mm_cmpgt_epi8(v, lastContinuation));
            }
            const __m128i sums = _mm_sad_epu8(counts, _mm_setzero_si128());
            n += std::size_t(_mm_cvtsi128_si32(sums)) + std::size_t(_mm_extract_epi16(sums, 4));
        }
#endif
        for (; b < e; ++b) n += (static_cast<unsigned char>(*b) & 0xC0) != 0x80;
        return n;
    }
    std::size_t line_, column_;  // position of the first byte still held
    Pos lastSignificantEnd_{0, 0};
    bool haveLast_ = false;
};

class Engine {
public:
    Engine(Mode mode, Sink* sink, std::size_t maxOutput, std::size_t reserve)
        : mode_(mode), sink_(sink), maxOutput_(maxOutput), flushAt_(sink ? kFlushAt : SIZE_MAX)
    {
        if (mode != Mode::Validate) resizeOut(std::max<std::size_t>(reserve, 4096));
        outEnd_ = outBegin() + outCap_;
    }

    enum class Status { Ok, NeedMore, Fail };
    // Tokenizes [begin, end); `final` says no input follows. Returns how far the input
    // was used in `stop`: all of it, except an unfinished token left for the next call.
    Status feed(const char* begin, const char* end, bool final, const char*& stop);

    const Failure& failure() const { return failure_; }
    // The printed text after a successful final feed; valid while the engine lives.
    std::string_view output() const { return {out_.get(), outLen_}; }

private:
    template <Mode M>
    void parse(const char*& pRef, const char* end, char*& oRef);
    template <bool Emit>
    const char* scanString(const char* p, const char* end, char*& o);
    template <bool Emit>
    const char* scanEscape(const char* p, const char* end, char*& o);
    template <bool Emit, std::size_t N>
    const char* literal(const char* p, const char* end, char*& o, const char (&word)[N])
    {
        constexpr std::size_t n = N - 1;
        const std::size_t avail = std::size_t(end - p);
        if (avail < n) {
            if (!final_ && std::memcmp(p, word, avail) == 0) throw NeedMore{};
            fail(p, std::string("无效的字面量，应为 ") + word);
        }
        if (std::memcmp(p, word, n) != 0) fail(p, std::string("无效的字面量，应为 ") + word);
        if constexpr (Emit) {
            std::memcpy(o, word, n);  // within the token slack
            o += n;
        }
        return p + n;
    }

    [[noreturn]] void fail(const char* at, std::string message, Error::Kind kind = Error::Kind::Syntax)
    {
        throw Failure{kind, at, std::move(message)};
    }
    // The input ran out inside a token: wait for more, or fail at the end of the input.
    [[noreturn]] void needMore(const char* end, const char* message)
    {
        if (!final_) throw NeedMore{};
        fail(end, message);
    }
    // "<what>，却遇到 'x'" pointing at p.
    [[noreturn]] void unexpected(const char* p, const char* end, const char* what)
    {
        const bool quote = *p == '\'';
        std::string m = std::string(what) + "，却遇到" + (quote ? "" : " ") + describeChar(p, end);
        if (quote) m += "（JSON 字符串须用双引号）";
        fail(p, m);
    }

    char* outBegin() { return out_.get(); }
    // Output memory grows with realloc: no zero filling, and large blocks move by
    // remapping pages rather than copying them.
    void resizeOut(std::size_t capacity)
    {
        char* grown = static_cast<char*>(std::realloc(out_.get(), capacity));
        if (!grown) throw std::bad_alloc();
        (void)out_.release();
        out_.reset(grown);
        outCap_ = capacity;
    }
    [[gnu::always_inline]] inline void ensure(char*& o, std::size_t n)
    {
        if (std::size_t(outEnd_ - o) < n) o = grow(o, n);
    }
    [[gnu::noinline]] char* grow(char* o, std::size_t n)
    {
        const std::size_t used = std::size_t(o - outBegin());
        if (used > maxOutput_) throw Failure{Error::Kind::TooLarge, nullptr, {}};
        resizeOut(std::max(outCap_ * 2, used + n));
        outEnd_ = outBegin() + outCap_;
        return outBegin() + used;
    }
    char* flush(char* o)
    {
        const std::size_t n = std::size_t(o - outBegin());
        if (n && !sink_->write(outBegin(), n)) throw Failure{Error::Kind::Io, nullptr, "写入输出失败"};
        return outBegin();
    }
    [[gnu::always_inline]] inline void mark(const char* p, char* o)
    {
        tokenStart_ = p;
        tokenOut_ = std::size_t(o - outBegin());
    }

    Mode mode_;
    Sink* sink_;
    std::size_t maxOutput_;
    std::size_t flushAt_;
    bool final_ = false;
    bool started_ = false;  // a leading byte-order mark was looked for
    State state_ = State::Value;
    std::string stack_;  // closing bracket of every open container
    struct Free {
        void operator()(char* p) const { std::free(p); }
    };
    std::unique_ptr<char, Free> out_;  // output buffer of outCap_ bytes
    std::size_t outCap_ = 0;
    char* outEnd_;  // end of out_'s capacity
    std::size_t outLen_ = 0;
    const char* tokenStart_ = nullptr;
    std::size_t tokenOut_ = 0;
    Failure failure_{Error::Kind::Syntax, nullptr, {}};
};

template <bool Emit>
const char* Engine::scanEscape(const char* p, const char* end, char*& o)
{
    // p is at the backslash.
    if (end - p < 2) needMore(end, "输入意外结束，字符串缺少结尾的 '\"'");
    if constexpr (Emit) ensure(o, 12);
    const char e = p[1];
    switch (e) {
    case '"':
    case '\\':
    case 'b':
    case 'f':
    case 'n':
    case 'r':
    case 't':
        if constexpr (Emit) {
            o[0] = '\\';
            o[1] = e;
            o += 2;
        }
        return p + 2;
    case '/':
        if constexpr (Emit) *o++ = '/';
        return p + 2;
    case 'u':
        break;
    default:
        if (e > 0x20 && e < 0x7F) fail(p, std::string("无效的转义序列 '\\") + e + "'");
        fail(p, "无效的转义序列: 反斜杠后是" + describeChar(p + 1, end));
    }
    if (end - p < 6) {
        for (const char* q = p + 2; q < end; ++q)
            if (hexValue(static_cast<unsigned char>(*q)) < 0) fail(p, "\\u 后需要 4 位十六进制数字");
        needMore(end, "输入意外结束，字符串缺少结尾的 '\"'");
    }
    long cp = hex4(p + 2);
    if (cp < 0) fail(p, "\\u 后需要 4 位十六进制数字");
    const char* next = p + 6;
    if (cp >= 0xD800 && cp <= 0xDBFF) {
        const std::string loneHigh = "孤立的代理项转义 \\u" + std::string(p + 2, 4) + "，后面缺少配对的 \\uDC00-\\uDFFF";
        if (end - next < 6) {
            static const char prefix[] = "\\u";
            const std::size_t avail = std::size_t(end - next);
            if (!final_ && std::memcmp(next, prefix, std::min<std::size_t>(avail, 2)) == 0) throw NeedMore{};
            fail(p, loneHigh);
        }
        const long low = (next[0] == '\\' && next[1] == 'u') ? hex4(next + 2) : -1;
        if (low < 0xDC00 || low > 0xDFFF) fail(p, loneHigh);
        cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
        next += 6;
    } else if (cp >= 0xDC00 && cp <= 0xDFFF) {
        fail(p, "孤立的代理项转义 \\u" + std::string(p + 2, 4) + "，前面缺少配对的 \\uD800-\\uDBFF");
    }
    if constexpr (Emit) {
        if (cp < 0x20) {
            static const char shortForm[] = "01234567btn0fr";  // \b \t \n \f \r
            o[0] = '\\';
            if (cp >= 8 && cp <= 13 && cp != 11) {
                o[1] = shortForm[cp];
                o += 2;
            } else {
                std::memcpy(o + 1, "u00", 3);
                o[4] = "0123456789abcdef"[cp >> 4];
                o[5] = "0123456789abcdef"[cp & 0xF];
                o += 6;
            }
        } else if (cp == '"' || cp == '\\') {
            o[0] = '\\';
            o[1] = char(cp);
            o += 2;
        } else if (cp < 0x80) {
            *o++ = char(cp);
        } else if (cp < 0x800) {
            o[0] = char(0xC0 | (cp >> 6));
            o[1] = char(0x80 | (cp & 0x3F));
            o += 2;
        } else if (cp < 0x10000) {
            o[0] = char(0xE0 | (cp >> 12));
            o[1] = char(0x80 | ((cp >> 6) & 0x3F));
            o[2] = char(0x80 | (cp & 0x3F));
            o += 3;
        } else {
            o[0] = char(0xF0 | (cp >> 18));
            o[1] = char(0x80 | ((cp >> 12) & 0x3F));
            o[2] = char(0x80 | ((cp >> 6) & 0x3F));
            o[3] = char(0x80 | (cp & 0x3F));
            o += 4;
        }
    }
    return next;
}

template <bool Emit>
const char* Engine::scanString(const char* p, const char* end, char*& o)
{
    // p is at the opening quotation mark.
    if constexpr (Emit) *o++ = '"';  // room was ensured with the token slack
    ++p;
    // Stores through `o` may alias any member, so the capacity end is kept in a local.
    char* oend = outEnd_;
    auto room = [&](std::size_t n) {
        if constexpr (Emit) {
            if (std::size_t(oend - o) < n) {
                o = grow(o, n);
                oend = outEnd_;
            }
        }
    };
    for (;;) {
#if defined(__SSE2__)
        // Copy runs of ordinary bytes 16 at a time; stop at a quotation mark,
        // backslash, control character or the first byte of a multi-byte character.
        while (end - p >= 16) {
            room(16);
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
            if constexpr (Emit) _mm_storeu_si128(reinterpret_cast<__m128i*>(o), v);
            const __m128i special =
                _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(v, _mm_set1_epi8('"')), _mm_cmpeq_epi8(v, _mm_set1_epi8('\\'))),
                             _mm_or_si128(_mm_cmpeq_epi8(_mm_min_epu8(v, _mm_set1_epi8(0x1F)), v), v));
            const unsigned mask = static_cast<unsigned>(_mm_movemask_epi8(special));
            if (mask == 0) {
                p += 16;
                if constexpr (Emit) o += 16;
                continue;
            }
            const unsigned k = static_cast<unsigned>(__builtin_ctz(mask));
            p += k;
            if constexpr (Emit) o += k;
            break;
        }
#endif
        if (p == end) needMore(end, "输入意外结束，字符串缺少结尾的 '\"'");
        const auto c = static_cast<unsigned char>(*p);
        if (c == '"') {
            if constexpr (Emit) {
                room(1);
                *o++ = '"';
            }
            return p + 1;
        }
        if (c == '\\') {
            p = scanEscape<Emit>(p, end, o);
            oend = outEnd_;
        } else if (c >= 0x80) {
            // A run of multi-byte characters (CJK text is mostly that).
            do {
                const int n = utf8Length(reinterpret_cast<const unsigned char*>(p),
                                         reinterpret_cast<const unsigned char*>(end));
                if (n == 0) fail(p, "无效的 UTF-8 字节 0x" + hexByte(static_cast<unsigned char>(*p)));
                if (n < 0) {
                    if (!final_) throw NeedMore{};
                    fail(p, "无效的 UTF-8 字节 0x" + hexByte(static_cast<unsigned char>(*p)) + "（字符不完整）");
                }
                if constexpr (Emit) {
                    room(4);
                    if (end - p >= 4)
                        std::memcpy(o, p, 4);  // one 4-byte move; only n bytes count
                    else
                        std::memcpy(o, p, std::size_t(n));
                    o += n;
                }
                p += n;
            } while (p != end && static_cast<unsigned char>(*p) >= 0x80);
        } else if (c < 0x20) {
            if (c == '\n') fail(p, "字符串中出现未转义的换行（字符串可能缺少结尾的 '\"'）");
            fail(p, "字符串中不能直接出现控制字符 U+00" + hexByte(c) + "，须写作转义序列");
        } else {
            if constexpr (Emit) {
                room(1);
                *o++ = char(c);
            }
            ++p;
        }
    }
}

template <Mode M>
void Engine::parse(const char*& pRef, const char* end, char*& oRef)
{
    constexpr bool writes = M != Mode::Validate;
    constexpr bool pretty = M == Mode::Format;
    const char* p = pRef;
    char* o = oRef;

    // Stores through `o` may alias any member: the depth and capacity end live in locals.
    std::size_t depth = stack_.size();
    char* oend = outEnd_;
    auto ensureLocal = [&](std::size_t n) {
        if (std::size_t(oend - o) < n) {
            o = grow(o, n);
            oend = outEnd_;
        }
    };
    // Room for any small token plus a line break and indentation (and the 15
    // bytes the block copy of the indentation may write beyond it).
    auto room = [&] {
        if constexpr (writes) ensureLocal(kTokenSlack + (pretty ? 2 * depth : 0));
    };
    // Writes a line break and the indentation of the current depth.
    auto newline = [&] {
        if constexpr (pretty) {
            const std::size_t n = 1 + 2 * depth;
#if defined(__SSE2__)
            for (std::size_t i = 0; i < n; i += 16)
                _mm_storeu_si128(reinterpret_cast<__m128i*>(o + i),
                                 _mm_loadu_si128(reinterpret_cast<const __m128i*>(kIndent.text + i)));
#else
            std::memcpy(o, kIndent.text, n);
#endif
            o += n;
        }
    };

    switch (state_) {
    case State::Value: goto value;
    case State::ArrayOpen: goto arrayOpen;
    case State::ObjectOpen: goto objectOpen;
    case State::Key: goto key;
    case State::Colon: goto colon;
    case State::AfterValue: goto afterValue;
    case State::Done: goto done;
    }

value:
    state_ = State::Value;
    p = skipWs(p, end);
    if (p == end) {
        if (!final_) goto suspend;
        if (stack_.empty()) fail(nullptr, "输入为空", Error::Kind::Empty);
        fail(end, "输入意外结束，此处应为值");
    }
    room();
    mark(p, o);
    switch (*p) {
    case '"':
        p = scanString<writes>(p, end, o);
        oend = outEnd_;
        goto afterValue;
    case '[':
    case '{': {
        if (pretty && depth >= kMaxFormatDepth)
            fail(p, "嵌套超过 " + std::to_string(kMaxFormatDepth) + " 层，无法缩进输出", Error::Kind::TooLarge);
        const bool isArray = *p == '[';
        stack_.push_back(isArray ? ']' : '}');
        ++depth;
        if constexpr (writes) *o++ = *p;
        ++p;
        if (isArray) goto arrayOpen;
        goto objectOpen;
    }
    case '-':
    case '0':
    case '1':
    case '2':
    case '3':
    case '4':
    case '5':
    case '6':
    case '7':
    case '8':
    case '9': {
        const char* q = p;
        if (*q == '-') {
            ++q;
            if (q == end) needMore(end, "'-' 后需要数字");
        }
        if (*q == '0') {
            ++q;
            if (q != end && isDigit(static_cast<unsigned char>(*q))) fail(p, "数字不能有前导零");
        } else if (isDigit(static_cast<unsigned char>(*q))) {
            while (++q != end && isDigit(static_cast<unsigned char>(*q))) {
            }
        } else {
            fail(q, "'-' 后需要数字");
        }
        if (q != end && *q == '.') {
            if (++q == end) needMore(end, "小数点后需要数字");
            if (!isDigit(static_cast<unsigned char>(*q))) fail(q, "小数点后需要数字");
            while (++q != end && isDigit(static_cast<unsigned char>(*q))) {
            }
        }
        if (q != end && (*q == 'e' || *q == 'E')) {
            if (++q == end) needMore(end, "指数部分需要数字");
            if (*q == '+' || *q == '-')
                if (++q == end) needMore(end, "指数部分需要数字");
            if (!isDigit(static_cast<unsigned char>(*q))) fail(q, "指数部分需要数字");
            while (++q != end && isDigit(static_cast<unsigned char>(*q))) {
            }
        }
        if (q == end && !final_) throw NeedMore{};  // the number may go on in the next chunk
        if constexpr (writes) {
            const std::size_t n = std::size_t(q - p);
#if defined(__SSE2__)
            if (n <= 32 && end - p >= 32) {
                // Short numbers (nearly all) are copied in two blocks of 16 bytes.
                ensureLocal(32);
                _mm_storeu_si128(reinterpret_cast<__m128i*>(o), _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)));
                _mm_storeu_si128(reinterpret_cast<__m128i*>(o + 16),
                                 _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16)));
                o += n;
                p = q;
                goto afterValue;
            }
#endif
            ensureLocal(n);
            std::memcpy(o, p, n);
            o += n;
        }
        p = q;
        goto afterValue;
    }
    case 't':
        p = literal<writes>(p, end, o, "true");
        goto afterValue;
    case 'f':
        p = literal<writes>(p, end, o, "false");
        goto afterValue;
    case 'n':
        p = literal<writes>(p, end, o, "null");
        goto afterValue;
    case ']':
        if (!stack_.empty() && stack_.back() == ']') fail(p, "数组末尾不能有多余的 ','");
        unexpected(p, end, "此处应为值");
    default:
        unexpected(p, end, "此处应为值");
    }

arrayOpen:
    state_ = State::ArrayOpen;
    p = skipWs(p, end);
    if (p == end) {
        if (!final_) goto suspend;
        fail(end, "输入意外结束，缺少 ']'");
    }
    room();
    if (*p == ']') {
        stack_.pop_back();
        --depth;
        if constexpr (writes) *o++ = ']';
        ++p;
        goto afterValue;
    }
    newline();
    goto value;

objectOpen:
    state_ = State::ObjectOpen;
    p = skipWs(p, end);
    if (p == end) {
        if (!final_) goto suspend;
        fail(end, "输入意外结束，缺少 '}'");
    }
    room();
    if (*p == '}') {
        stack_.pop_back();
        --depth;
        if constexpr (writes) *o++ = '}';
        ++p;
        goto afterValue;
    }
    newline();
    goto key;

key:
    state_ = State::Key;
    p = skipWs(p, end);
    if (p == end) {
        if (!final_) goto suspend;
        fail(end, "输入意外结束，此处应为键名");
    }
    if (*p != '"') {
        if (*p == '}') fail(p, "对象末尾不能有多余的 ','");
        unexpected(p, end, "此处应为用双引号括起的键名");
    }
    room();
    mark(p, o);
    p = scanString<writes>(p, end, o);
    oend = outEnd_;
    goto colon;

colon:
    state_ = State::Colon;
    p = skipWs(p, end);
    if (p == end) {
        if (!final_) goto suspend;
        fail(end, "输入意外结束，键名后缺少 ':'");
    }
    if (*p != ':') unexpected(p, end, "键名后缺少 ':'");
    ++p;
    if constexpr (writes) {
        ensureLocal(2);
        *o++ = ':';
        if constexpr (pretty) *o++ = ' ';
    }
    goto value;

afterValue:
    state_ = State::AfterValue;
    if (stack_.empty()) goto done;
    if (std::size_t(o - outBegin()) >= flushAt_) {
        o = flush(o);
        oend = outEnd_;
    }
    p = skipWs(p, end);
    if (p == end) {
        if (!final_) goto suspend;
        fail(end, stack_.back() == ']' ? "输入意外结束，缺少 ']'" : "输入意外结束，缺少 '}'");
    }
    if (*p == ',') {
        ++p;
        room();
        if constexpr (writes) *o++ = ',';
        newline();
        if (stack_.back() == ']') goto value;
        goto key;
    }
    if (*p == stack_.back()) {
        stack_.pop_back();
        --depth;
        room();
        newline();
        if constexpr (writes) *o++ = *p;
        ++p;
        goto afterValue;
    }
    unexpected(p, end, stack_.back() == ']' ? "缺少 ',' 或 ']'" : "缺少 ',' 或 '}'");

done:
    state_ = State::Done;
    p = skipWs(p, end);
    if (p != end) unexpected(p, end, "JSON 值结束后不应再有内容");

suspend:
    pRef = p;
    oRef = o;
}

Engine::Status Engine::feed(const char* begin, const char* end, bool final, const char*& stop)
{
    final_ = final;
    const char* p = begin;
    char* o = outBegin() + outLen_;
    tokenStart_ = p;
    tokenOut_ = outLen_;
    try {
        if (!started_) {
            // A leading UTF-8 byte-order mark is not part of the text.
            static const char bom[] = "\xEF\xBB\xBF";
            const std::size_t avail = std::size_t(end - p);
            if (avail < 3 && !final && std::memcmp(p, bom, avail) == 0) throw NeedMore{};
            if (avail >= 3 && std::memcmp(p, bom, 3) == 0) p += 3;
            started_ = true;
        }
        switch (mode_) {
        case Mode::Format: parse<Mode::Format>(p, end, o); break;
        case Mode::Compress: parse<Mode::Compress>(p, end, o); break;
        case Mode::Validate: parse<Mode::Validate>(p, end, o); break;
        }
    } catch (const NeedMore&) {
        p = tokenStart_;
        o = outBegin() + tokenOut_;
    } catch (Failure& f) {
        failure_ = std::move(f);
        outLen_ = 0;
        return Status::Fail;
    }
    stop = p;
    try {
        if (sink_) o = flush(o);
    } catch (Failure& f) {
        failure_ = std::move(f);
        return Status::Fail;
    }
    outLen_ = std::size_t(o - outBegin());
    if (mode_ == Mode::Validate) outLen_ = 0;
    if (outLen_ > maxOutput_) {
        failure_ = Failure{Error::Kind::TooLarge, nullptr, {}};
        outLen_ = 0;
        return Status::Fail;
    }
    return final && p == end ? Status::Ok : Status::NeedMore;
}

Error makeError(const Failure& f, const Tracker& tracker, const char* begin, const char* end, std::size_t maxOutput)
{
    Error e;
    e.kind = f.kind;
    e.message = f.message;
    if (f.kind == Error::Kind::TooLarge && e.message.empty())
        e.message = "结果超过 " + std::to_string(std::max<std::size_t>(1, maxOutput >> 20)) + " MB，无法输出";
    if (f.at) {
        const Tracker::Pos pos = f.at == end ? tracker.endOfText(begin, end) : tracker.at(begin, f.at);
        e.line = pos.line;
        e.column = pos.column;
    }
    return e;
}

}  // namespace

std::string Error::describe() const
{
    if (line == 0) return message;
    return "第 " + std::to_string(line) + " 行第 " + std::to_string(column) + " 列: " + message;
}

namespace {
// The whole-buffer run; `consume` receives the printed text on success.
template <typename Consume>
Result runBuffer(Mode mode, std::string_view input, const Options& options, Consume&& consume)
{
    const std::size_t reserve = mode == Mode::Format    ? input.size() + input.size() / 2 + 64
                                : mode == Mode::Compress ? input.size() + 64
                                                         : 0;
    Engine engine(mode, nullptr, options.maxOutputBytes, std::min(reserve, options.maxOutputBytes));
    const char* begin = input.data();
    const char* end = begin + input.size();
    const char* stop = begin;
    if (engine.feed(begin, end, true, stop) == Engine::Status::Fail) {
        const Tracker tracker(options.startLine, options.startColumn);
        return {false, makeError(engine.failure(), tracker, begin, end, options.maxOutputBytes)};
    }
    consume(engine.output());
    return {};
}
}  // namespace

Result run(Mode mode, std::string_view input, std::string& output, const Options& options)
{
    output.clear();
    return runBuffer(mode, input, options, [&output](std::string_view printed) { output.assign(printed); });
}

Result run(Mode mode, Source& source, Sink& sink, const Options& options)
{
    Engine engine(mode, &sink, SIZE_MAX, kFlushAt + kReadChunk);
    Tracker tracker(options.startLine, options.startColumn);
    std::vector<char> buffer(kReadChunk);
    std::size_t held = 0;
    std::size_t want = 1;  // bytes to hold before the next pass
    bool eof = false;
    for (;;) {
        while (!eof && held < want) {
            const std::ptrdiff_t n = source.read(buffer.data() + held, buffer.size() - held);
            if (n < 0) {
                Error e;
                e.kind = Error::Kind::Io;
                e.message = "读取输入失败";
                return {false, e};
            }
            if (n == 0) eof = true;
            held += std::size_t(n);
        }
        const char* begin = buffer.data();
        const char* end = begin + held;
        const char* stop = begin;
        const Engine::Status status = engine.feed(begin, end, eof, stop);
        if (status == Engine::Status::Fail)
            return {false, makeError(engine.failure(), tracker, begin, end, options.maxOutputBytes)};
        if (status == Engine::Status::Ok) return {};
        // Keep the unfinished token and look at it again only once the held input
        // has doubled, so a long token costs linear time however the input trickles in.
        tracker.discard(begin, stop);
        const std::size_t kept = std::size_t(end - stop);
        std::memmove(buffer.data(), stop, kept);
        held = kept;
        want = kept ? 2 * kept : 1;
        if (want > buffer.size()) buffer.resize(want);
    }
}

std::ptrdiff_t FileSource::read(char* buffer, std::size_t capacity)
{
    const std::size_t n = std::fread(buffer, 1, capacity, file_);
    if (n == 0 && std::ferror(file_)) return -1;
    return std::ptrdiff_t(n);
}

bool FileSink::write(const char* data, std::size_t size)
{
    return std::fwrite(data, 1, size, file_) == size;
}

std::ptrdiff_t IODeviceSource::read(char* buffer, std::size_t capacity)
{
    const qint64 n = device_->read(buffer, qint64(capacity));
    if (n < 0) return device_->atEnd() ? 0 : -1;
    if (n == 0 && !device_->atEnd() && device_->waitForReadyRead(-1)) return read(buffer, capacity);
    return std::ptrdiff_t(n);
}

bool IODeviceSink::write(const char* data, std::size_t size)
{
    return device_->write(data, qint64(size)) == qint64(size);
}

namespace {

// Runs `mode` over the text with Unicode white space cut off both ends; error
// positions still count from the start of the untrimmed text.
template <typename Consume>
Result runOnText(Mode mode, const QString& text, std::size_t maxOutputBytes, Consume&& consume)
{
    const QStringView view(text);
    qsizetype first = 0;
    qsizetype last = view.size();
    while (first < last && view[first].isSpace()) ++first;
    while (last > first && view[last - 1].isSpace()) --last;
    Options options;
    options.maxOutputBytes = maxOutputBytes;
    for (qsizetype i = 0; i < first; ++i) {
        if (view[i] == u'\n') {
            ++options.startLine;
            options.startColumn = 1;
        } else {
            ++options.startColumn;
        }
    }
    const QByteArray utf8 = view.mid(first, last - first).toUtf8();
    return runBuffer(mode, std::string_view(utf8.constData(), std::size_t(utf8.size())), options, consume);
}

QString printText(Mode mode, const QString& text, std::size_t maxOutputBytes)
{
    QString printed;
    const Result r = runOnText(mode, text, maxOutputBytes, [&printed](std::string_view out) {
        printed = QString::fromUtf8(out.data(), qsizetype(out.size()));
    });
    if (!r) throw FormatError(r.error);
    return printed;
}

}  // namespace

QString formatText(const QString& text, std::size_t maxOutputBytes)
{
    return printText(Mode::Format, text, maxOutputBytes);
}

QString compressText(const QString& text, std::size_t maxOutputBytes)
{
    return printText(Mode::Compress, text, maxOutputBytes);
}

QString validateText(const QString& text)
{
    const Result r = runOnText(Mode::Validate, text, SIZE_MAX, [](std::string_view) {});
    if (r) return QStringLiteral("✓ JSON 格式正确");
    return QStringLiteral("✗ JSON 格式错误:\n") + QString::fromStdString(r.error.describe());
}

}  // namespace json_formatter
