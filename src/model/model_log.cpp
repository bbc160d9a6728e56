// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/model_log.h"

// Defines the category with warnings as the lowest level enabled by default.
Q_LOGGING_CATEGORY(modelLog, "tidemark.model", QtWarningMsg)
