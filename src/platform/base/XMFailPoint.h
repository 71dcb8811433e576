/* Named steps at which a test can stop a writer for certain, instead of
 * guessing a moment by timing (a quick machine outruns any pause).
 *
 * With TALOMA_FAIL_POINT=<step> in its environment, a process that reaches
 * XMBase_FailPoint("<step>") stops itself with SIGSTOP; the test sees it
 * stopped (waitpid with WUNTRACED) and kills it there. Without the variable
 * a call costs one look-up of the environment. Used by tests only.
 *
 * Steps of the image-format layer's writers:
 *   output-partly-written   the first bytes of a file being written are out
 *   output-before-commit    all bytes written, not yet synced or renamed
 *   output-before-rename    synced and named ".NAME.XXXXXX.tmp", not renamed
 * Step of its readers:
 *   input-opened            a file to read is open and sized, not yet read
 */
#ifndef TALOMA_XMFAILPOINT_H
#define TALOMA_XMFAILPOINT_H

#ifdef __cplusplus
extern "C" {
#endif

void XMBase_FailPoint(const char* step);

#ifdef __cplusplus
}
#endif

#endif
