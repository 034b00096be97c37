/*
 * Words a send that did not go: one function picks the reason, the other builds the stop message.
 */
#include "platform/SendOutcome.h"

#include <QString>

#include "platform/UiPrompt.h"

std::string NotSentWhy(const TSendOutcome& outcome, TToldHold& hold, const std::string& fallback) {
    const QStringList held = hold.Texts();
    // Runs on every path, so the held texts are copied out first.
    hold.Clear();
    if (!outcome.Why.empty()) return outcome.Why;
    return held.isEmpty() ? fallback : held.back().toStdString();
}

QString StoppedText(const std::string& why, const QString& what) {
    // "终端不在线！！！" loses its three marks before the comma follows.
    QString said = QString::fromStdString(why).trimmed();
    while (!said.isEmpty() && QStringLiteral("。.！!").contains(said.back())) said.chop(1);
    return said + QStringLiteral("，") + what + QStringLiteral("已停止。");
}
