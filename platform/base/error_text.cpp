/*
 * Turns error codes into English texts from a fixed table. FormatMessage gets its text from
 * ErrorText, adds the line end and copies the result into the caller's buffer, or returns 0 and
 * leaves the reason in the last error. Nothing is allocated, and the table is constant, so lookups
 * from several threads need no lock.
 */
#include "platform/base/error_text.h"

#include <cstring>

#include "platform/base/win_error.h"

namespace {

// One row of the table. The text is a string literal, so a pointer to it stays valid for the life
// of the process and is never freed. It is stored without a line end, which FormatMessage adds.
struct ErrorMessage {
  DWORD code;
  const char* text;
};

// The rows are searched from the top, so their order only matters if a code appears twice: the
// first row would win. A row with an empty text would look the same as a code that has no row.
constexpr ErrorMessage kMessages[] = {
    {ERROR_SUCCESS, "The operation completed successfully."},
    {ERROR_FILE_NOT_FOUND, "The system cannot find the file specified."},
    {ERROR_PATH_NOT_FOUND, "The system cannot find the path specified."},
    {ERROR_TOO_MANY_OPEN_FILES, "The system cannot open the file."},
    {ERROR_ACCESS_DENIED, "Access is denied."},
    {ERROR_INVALID_HANDLE, "The handle is invalid."},
    {ERROR_NOT_ENOUGH_MEMORY, "Not enough storage is available to process this command."},
    {ERROR_OUTOFMEMORY, "Not enough storage is available to complete this operation."},
    {ERROR_WRITE_FAULT, "The system cannot write to the specified device."},
    {ERROR_READ_FAULT, "The system cannot read from the specified device."},
    {ERROR_SHARING_VIOLATION, "The process cannot access the file because it is being used by another process."},
    {ERROR_HANDLE_EOF, "Reached the end of the file."},
    {ERROR_NOT_SUPPORTED, "The request is not supported."},
    {ERROR_PRINT_CANCELLED, "Your file waiting to be printed was deleted."},
    {ERROR_FILE_EXISTS, "The file exists."},
    {ERROR_INVALID_PARAMETER, "The parameter is incorrect."},
    {ERROR_BROKEN_PIPE, "The pipe has been ended."},
    {ERROR_DISK_FULL, "There is not enough space on the disk."},
    {ERROR_INSUFFICIENT_BUFFER, "The data area passed to a system call is too small."},
    {ERROR_INVALID_NAME, "The filename, directory name, or volume label syntax is incorrect."},
    {ERROR_INVALID_LEVEL, "The system call level is not correct."},
    {ERROR_MOD_NOT_FOUND, "The specified module could not be found."},
    {ERROR_ALREADY_EXISTS, "Cannot create a file when that file already exists."},
    {ERROR_BAD_EXE_FORMAT, "The file is not a valid application."},
    {ERROR_FILENAME_EXCED_RANGE, "The filename or extension is too long."},
    {ERROR_BAD_PIPE, "The pipe state is invalid."},
    {ERROR_PIPE_BUSY, "All pipe instances are busy."},
    {ERROR_NO_DATA, "The pipe is being closed."},
    {ERROR_PIPE_NOT_CONNECTED, "No process is on the other end of the pipe."},
    {ERROR_MORE_DATA, "More data is available."},
    {ERROR_NOT_OWNER, "Attempt to release mutex not owned by caller."},
    {ERROR_INVALID_ADDRESS, "Attempt to access invalid address."},
    {ERROR_PIPE_CONNECTED, "There is a process on other end of the pipe."},
    {ERROR_CAN_NOT_COMPLETE, "Cannot complete this function."},
    {ERROR_FILE_INVALID, "The volume for a file has been externally altered so that the opened file is no longer valid."},
    {ERROR_CANTREAD, "The configuration registry key could not be read."},
    {ERROR_CANTWRITE, "The configuration registry key could not be written."},
    {ERROR_DEPENDENT_SERVICES_RUNNING, "A stop control has been sent to a service that other running services are dependent on."},
    {ERROR_INVALID_SERVICE_CONTROL, "The requested control is not valid for this service."},
    {ERROR_SERVICE_REQUEST_TIMEOUT, "The service did not respond to the start or control request in a timely fashion."},
    {ERROR_SERVICE_ALREADY_RUNNING, "An instance of the service is already running."},
    {ERROR_SERVICE_DOES_NOT_EXIST, "The specified service does not exist as an installed service."},
    {ERROR_SERVICE_CANNOT_ACCEPT_CTRL, "The service cannot accept control messages at this time."},
    {ERROR_SERVICE_NOT_ACTIVE, "The service has not been started."},
    {ERROR_DLL_NOT_FOUND, "One of the library files needed to run this application cannot be found."},
    {ERROR_CANCELLED, "The operation was canceled by the user."},
    {ERROR_NO_SUCH_USER, "The specified account does not exist."},
    {ERROR_TIMEOUT, "This operation returned because the timeout period expired."},
    {ERROR_UNKNOWN_PRINTER_DRIVER, "The printer driver is unknown."},
    {ERROR_UNKNOWN_PRINTPROCESSOR, "The print processor is unknown."},
    {ERROR_INVALID_PRINTER_NAME, "The printer name is invalid."},
    {ERROR_PRINTER_ALREADY_EXISTS, "The printer already exists."},
    {ERROR_INVALID_DATATYPE, "The specified datatype is invalid."},
    {ERROR_INVALID_ENVIRONMENT, "The environment specified is invalid."},
    {ERROR_NOT_ENOUGH_QUOTA, "Not enough quota is available to process this command."},
    {ERROR_UNKNOWN_PRINT_MONITOR, "The specified print monitor is unknown."},
    {ERROR_PRINTER_DRIVER_IN_USE, "The specified printer driver is currently in use."},
    {ERROR_PRINT_MONITOR_IN_USE, "The specified print monitor is currently in use."},
    {ERROR_EXPECTED_SECTION_NAME, "A line in the INF file was found before its first section name."},
    {ERROR_BAD_SECTION_NAME_LINE, "A section name in the INF file is not closed."},
    {ERROR_SECTION_NAME_TOO_LONG, "A section name in the INF file is too long."},
    {ERROR_GENERAL_SYNTAX, "The syntax of the INF file is invalid."},
    {ERROR_WRONG_INF_STYLE, "The style of the INF file is different than what was requested."},
    {ERROR_SECTION_NOT_FOUND, "The required section was not found in the INF file."},
    {ERROR_LINE_NOT_FOUND, "The required line was not found in the INF file."},
};

}  // namespace

// A plain scan of the table. The result is never null, so a caller can test the first character
// for a missing text, as FormatMessage does.
const char* ErrorText(DWORD code) {
  for (const ErrorMessage& m : kMessages)
    if (m.code == code) return m.text;
  return "";
}

DWORD FormatMessage(DWORD flags, const void*, DWORD message_id, DWORD, char* buffer, DWORD size, va_list*) {
  // Only this one flag is tested; the other bits, among them FORMAT_MESSAGE_IGNORE_INSERTS and the
  // width mask, are accepted and change nothing.
  if (!(flags & FORMAT_MESSAGE_FROM_SYSTEM) || !buffer) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  const char* text = ErrorText(message_id);
  // ERROR_SUCCESS has a row of its own, so code 0 yields a text and does not end here.
  if (!*text) {
    SetLastError(ERROR_MR_MID_NOT_FOUND);
    return 0;
  }
  // Counts the text and the two characters of the line end, but not the terminator.
  const size_t length = strlen(text) + 2;
  // The terminator needs one more place. "Access is denied." has 17 characters, so length is 19
  // and a buffer of 20 is the smallest that will do. The test comes before any copying, so a
  // buffer that is too small is left untouched.
  if (length + 1 > size) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return 0;
  }
  // Copies the text without its terminator, since the line end goes in that place.
  memcpy(buffer, text, length - 2);
  // Three bytes: the carriage return, the line feed and the literal's own terminator, which ends
  // the whole string.
  memcpy(buffer + length - 2, "\r\n", 3);
  // For the 17-character text above this is 19. The last error is not touched on success, so the
  // return value alone tells success from failure.
  return static_cast<DWORD>(length);
}
