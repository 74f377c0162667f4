// SPDX-License-Identifier: GPL-3.0-or-later
// corvane-cli run as a program of its own, for what only a separate process shows (the Qt
// platform it finds, the drawing module it loads).
#pragma once

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

namespace corvane::testing {

struct CliProcessOutcome {
  bool finished = false;  // within the time allowed
  QProcess::ExitStatus exitStatus = QProcess::CrashExit;
  int exitCode = -1;
  QString out, err;
};

inline CliProcessOutcome RunCliProcess(const QString& program, const QStringList& args,
                                       const QProcessEnvironment& env = QProcessEnvironment::systemEnvironment(),
                                       int timeoutMs = 60000) {
  QProcess cli;
  cli.setProcessEnvironment(env);
  cli.start(program, args);
  CliProcessOutcome o;
  o.finished = cli.waitForFinished(timeoutMs);
  o.exitStatus = cli.exitStatus();
  o.exitCode = cli.exitCode();
  o.out = QString::fromUtf8(cli.readAllStandardOutput());
  o.err = QString::fromUtf8(cli.readAllStandardError());
  return o;
}

}  // namespace corvane::testing
