#pragma once
// Plain text out of fragments of remote web pages, for the tools that read
// pages rather than JSON (lists, exchange reports, price announcements).
// The result is shown as plain text, never as rich text.
#include <QString>

namespace html_text {

// Character references in one pass, so "&amp;lt;" gives "&lt;": the named ones
// pages use in titles and cells (&amp; &lt; &gt; &quot; &apos; &nbsp; as an ASCII
// space) and numeric ones (&#39; &#x2F; &#X41;); a numeric reference to no
// character (0, a surrogate, past U+10FFFF) becomes U+FFFD, an unknown name
// stays as written.
QString decodeEntities(const QString& text);

// How the removed tags are replaced.
enum class Tags {
    Join,   // by nothing: "<b>粗</b>体" -> "粗体"; the result is trimmed
    Lines,  // by a line break, runs of breaks folded into one: cells and rows become lines
};

// The text of an HTML fragment: script and style elements and every tag are
// removed, then references decoded. Removal never scans past the last closing
// tag of its kind, so a page of unclosed tags costs one pass, not one per tag.
QString stripHtml(const QString& html, Tags tags = Tags::Join);

}  // namespace html_text
