/*
 * Defines the logging category, which passes warnings and worse by default.
 */
#include "model/model_log.h"

Q_LOGGING_CATEGORY(modelLog, "tidemark.model", QtWarningMsg)
