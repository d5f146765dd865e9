#pragma once

#include "core/world/event_log.h"

#include <QPlainTextEdit>

namespace formicor {

// Shows an event log, one line a row (long lines wrap), and keeps its
// newest line in view while the reader has not scrolled up.
class LogView : public QPlainTextEdit, public EventLogListener {
    Q_OBJECT

  public:
    explicit LogView(QWidget *parent);

    void LineAppended(const std::string &line) override;
    void Cleared() override;
};

} // namespace formicor
