// The code-page layer. On Windows it tells the system which code page goes
// with the interface language; on Linux texts are UTF-8 throughout, so the
// calls only record what they were given (tests read it back).
#ifndef TALOMA_LANG_H
#define TALOMA_LANG_H

#ifdef __cplusplus
extern "C" {
#endif

int lang_initialize(int flags);
int lang_set_code_page(int codePage);

// For tests: the calls seen so far, oldest first, as "init:0;cp:936;".
const char* lang_call_log(void);

#ifdef __cplusplus
}
#endif

#endif
