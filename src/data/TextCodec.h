#pragma once
// Reading and writing the program's text files: CP932 with CR LF as the
// Windows program writes them, or UTF-8 with a byte-order mark when a text
// holds characters CP932 cannot (so nothing turns into '?').
#include "data/FileResult.h"
#include <QByteArray>
#include <QString>
#include <QStringList>

namespace tsubasa {

// A decoded file, and where it held bytes that stand for no character.
struct DecodedText {
    QString text;
    int firstUnreadableLine = 0; // 1-based; 0 when every byte was read
};

// Decodes a whole file: UTF-8 when it starts with the UTF-8 byte-order mark
// (the mark is dropped), CP932 otherwise. Every byte sequence that stands
// for no character (an unassigned CP932 code, a stray lead byte, broken
// UTF-8) reads as U+FFFD, and the first line holding one is named. Uses a
// fresh decoder per call.
DecodedText DecodeFileTextChecked(const QByteArray& bytes);

// The text of DecodeFileTextChecked, for readers that report nothing.
QString DecodeFileText(const QByteArray& bytes);

// What a reader tells the user when a file it read held characters that
// could not be read: names the file (without its folder) and the line.
// fileKind is how the user knows the file ("データファイル", "設定ファイル").
QString UnreadableCharactersWarning(const QString& fileKind, const QString& path, int line);

// CP932 bytes of text as Windows writes them: the characters Windows
// writes as a look-alike of its own (wave dash U+301C as the full-width
// tilde 0x8160, minus sign U+2212 as 0x817C, ...) get that look-alike's
// bytes. *fits is false when some character has no CP932 form at all.
QByteArray EncodeCp932(const QString& text, bool* fits = nullptr);

// CP932 when every character fits, otherwise UTF-8 with a byte-order mark.
QByteArray EncodeFileText(const QString& text);

// The first character of text that CP932 cannot hold (one or two UTF-16
// units, as "𠮷"), or empty when every character fits.
QString FirstCharacterOutsideCp932(const QString& text);

// Splits a decoded file into lines: a line ends at LF, a CR just before the
// LF is dropped; a last line without LF counts, an empty tail after the last
// LF does not.
QStringList SplitFileLines(const QString& text);

// Writes bytes to a temporary file beside path and renames it over path, so
// a failed write leaves the old file whole. Where no file can be made beside
// path (a shared folder whose files the user may write but not add to), the
// file is written in place instead: a failure is still reported, but the old
// contents are gone then. A failure is WriteFailed, its message a short
// reason.
FileResult WriteFileAtomically(const QString& path, const QByteArray& bytes);

// The largest settings, data, layout or roster file that is read. Real ones
// are a few kilobytes; a larger file is no file of this program, and reading
// and splitting it would take seconds and much memory.
constexpr qint64 kMaxReadFileSize = 4 * 1024 * 1024;

// Reads a whole file. Every reader of the program's text files comes here,
// so that a file above kMaxReadFileSize is refused (TooLarge) before its
// bytes are read; a device or pipe that has no size is read no further than
// the limit. On failure *bytes is empty and the message is a short reason:
// the system's for a file that is not there (Missing) or cannot be opened
// or read (CannotOpen, ReadFailed), a sentence for the user (FileTooLargeReason()) for one that
// is too large.
FileResult ReadWholeFile(const QString& path, QByteArray* bytes);

// "ファイルが大きすぎます（4 MB を超えています）。"
QString FileTooLargeReason();

} // namespace tsubasa
