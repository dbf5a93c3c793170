#pragma once
// Plain text out of fragments of remote web pages, for the tools that read
// pages rather than JSON (lists, exchange reports, price announcements).
// The result is shown as plain text, never as rich text.
#include <QString>

namespace html_text {

// Character references decoded by the project's one HTML decoder
// (html_entities::decode: one pass, so "&amp;lt;" gives "&lt;"; every named
// reference; numeric ones with or without ";"; U+FFFD for a number that is no
// character; an unknown name stays as written). A no-break space, written as
// "&nbsp;" or as the character, becomes an ASCII space: page text is split
// into words and cells, and trimmed.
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
