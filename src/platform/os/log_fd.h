#pragma once
// Inside the os layer only: the crash handler writes to the log without
// taking the log's lock, through its raw file descriptor.
namespace os {

// The open log's descriptor, or -1.
int LogFileDescriptor();

}  // namespace os
