#pragma once

#include <QCommandLineOption>
#include <QList>
#include <QString>

#include <memory>

class QCommandLineParser;
class QObject;
class QQmlEngine;

// The whole-window mode: the real main page over a stand-in controller in a chosen state.
QList<QCommandLineOption> wholeWindowOptions();
bool wholeWindowRequested(const QCommandLineParser& parser);

// The page over a stand-in controller owned by the engine; null with `error` set when the
// options do not name a state or the page does not load.
std::unique_ptr<QObject> createWholeWindowPage(QQmlEngine& engine, const QCommandLineParser& parser,
                                               QString& error);
