// The outcome of reading a contacts file, shared by the three readers and the import job.
#pragma once

// Global on purpose: the exported import interface and every reader use the bare names.
enum ParseResult {
  PARSE_RESULT_SUCCESS = 0,
  PARSE_RESULT_FAILURE = -1,
  // The file is 81,920 bytes or larger.
  PARSE_RESULT_FILE_TOO_LARGE = -2,
};
