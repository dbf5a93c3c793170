#pragma once
// JSON pretty-printer, compressor and validator: one streaming pass of a validating
// tokenizer (RFC 8259 grammar, UTF-8 and escapes checked). No tree is built:
// numbers are copied exactly as written, members stay in document order,
// duplicate keys are kept, and nesting is tracked on an explicit stack, so memory
// stays proportional to the input (and bounded when streaming) at any depth.
//
// Strings are re-encoded on the way out: quotation mark, backslash and control
// characters are written as JSON escapes (\b \f \n \r \t or \u00XX), every other
// character unchanged, so input escapes such as \u4e2d or \/ come out decoded.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

class QString;
class QIODevice;

namespace json_formatter {

enum class Mode {
    Format,    // two spaces per level, one member or element per line
    Compress,  // no white space at all
    Validate,  // no output
};

// Pretty-printing writes 2 spaces per level, so its output grows with the square
// of the depth; deeper documents are refused by Format (Compress and Validate
// accept any depth).
inline constexpr std::size_t kMaxFormatDepth = 1000;

struct Error {
    enum class Kind {
        Syntax,    // the text is not valid JSON
        Empty,     // nothing but white space
        TooLarge,  // the output would exceed Options::maxOutputBytes, or nesting is too deep to indent
        Io,        // reading the input or writing the output failed
    };
    Kind kind = Kind::Syntax;
    std::size_t line = 0;    // 1-based; 0 when the error has no position
    std::size_t column = 0;  // 1-based, in characters (Unicode code points)
    std::string message;     // clear Chinese, without the position

    // "第 3 行第 5 列: 缺少 ']'", or the bare message when there is no position.
    std::string describe() const;
};

struct Result {
    bool ok = true;
    Error error;
    explicit operator bool() const { return ok; }
};

struct Options {
    // Position of the first input byte in the caller's text, so errors point into
    // the text the user sees even after the caller cut off leading blank lines.
    std::size_t startLine = 1;
    std::size_t startColumn = 1;
    // Whole-buffer run only: cap on the produced output; exceeding it fails with Kind::TooLarge.
    std::size_t maxOutputBytes = SIZE_MAX;
};

// Whole buffer in memory. `output` receives the printed text (no trailing line
// break); it is left empty by Validate and on failure.
Result run(Mode mode, std::string_view input, std::string& output, const Options& options = {});

// Streaming: input is pulled in chunks and output pushed in chunks, so memory
// stays bounded by the chunk size and the longest single token. On a failure the
// sink may already hold the output printed before the failing position.
class Source {
public:
    virtual ~Source() = default;
    // Reads up to `capacity` bytes; returns the count, 0 at the end, -1 on an error.
    virtual std::ptrdiff_t read(char* buffer, std::size_t capacity) = 0;
};
class Sink {
public:
    virtual ~Sink() = default;
    // Returns false when writing failed.
    virtual bool write(const char* data, std::size_t size) = 0;
};
Result run(Mode mode, Source& source, Sink& sink, const Options& options = {});

class FileSource final : public Source {
public:
    explicit FileSource(std::FILE* file) : file_(file) {}
    std::ptrdiff_t read(char* buffer, std::size_t capacity) override;

private:
    std::FILE* file_;
};
class FileSink final : public Sink {
public:
    explicit FileSink(std::FILE* file) : file_(file) {}
    bool write(const char* data, std::size_t size) override;

private:
    std::FILE* file_;
};
class IODeviceSource final : public Source {
public:
    explicit IODeviceSource(QIODevice* device) : device_(device) {}
    std::ptrdiff_t read(char* buffer, std::size_t capacity) override;

private:
    QIODevice* device_;
};
class IODeviceSink final : public Sink {
public:
    explicit IODeviceSink(QIODevice* device) : device_(device) {}
    bool write(const char* data, std::size_t size) override;

private:
    QIODevice* device_;
};

// The screen's worker steps. They trim the text (Unicode white space at both
// ends, as QString::trimmed does) and keep error positions relative to the text
// as given. formatText and compressText throw FormatError on invalid input;
// validateText returns "✓ JSON 格式正确" or "✗ JSON 格式错误:\n" + the description.
class FormatError : public std::exception {
public:
    explicit FormatError(Error error) : error_(std::move(error)), what_(error_.describe()) {}
    const char* what() const noexcept override { return what_.c_str(); }
    const Error& error() const { return error_; }

private:
    Error error_;
    std::string what_;
};
QString formatText(const QString& text, std::size_t maxOutputBytes = SIZE_MAX);
QString compressText(const QString& text, std::size_t maxOutputBytes = SIZE_MAX);
QString validateText(const QString& text);

}  // namespace json_formatter
