// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLoggingCategory>

// The model's road (phase changes, drop reviews), silent unless enabled with
// QT_LOGGING_RULES="tidemark.model.info=true": for following a run from outside.
// Warnings (a history that had to be set aside) are shown by default.
Q_DECLARE_LOGGING_CATEGORY(modelLog)
