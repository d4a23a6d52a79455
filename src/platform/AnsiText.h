#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

namespace solvenar::ansi {

// The receiver's texts and the files kept in its form use the Windows "ANSI" code page 1252: Latin-1
// except that bytes 80 to 9F carry the euro sign, curly quotes, dashes and a few letters. The five
// bytes the code page leaves unused stand for the control characters of the same value, so every byte
// survives a decode and an encode unchanged.
QString decode(QByteArrayView bytes);

// A character the code page lacks becomes "?".
QByteArray encode(QStringView text);

// Text our files keep in UTF-8; bytes that are not UTF-8 (an older release wrote the code page)
// are read in the code page, so accented letters survive.
QString decodeUtf8OrAnsi(QByteArrayView bytes);

} // namespace solvenar::ansi
