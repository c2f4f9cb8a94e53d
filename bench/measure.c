/* Starts a program and records, once it has ended, its wall time, its own peak
 * resident memory and its exit status. The benchmark runs every contender
 * through this small process: a child forked straight from the Python runner
 * would carry the runner's resident pages into its peak, so a program's own
 * peak is only seen when it is forked from a process as small as this one.
 * Usage: measure RESULT_FILE PROGRAM [ARGUMENT ...]
 * RESULT_FILE gets "seconds peak_kib exit_status". */
#include <stdio.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

static double now(void)
{
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return (double)t.tv_sec + (double)t.tv_nsec / 1e9;
}

static int exit_status(int status)
{
    if (WIFEXITED(status))
        return WEXITSTATUS(status);
    if (WIFSIGNALED(status))
        return 128 + WTERMSIG(status);
    return 255;
}

int main(int argc, char **argv)
{
    if (argc < 3) {
        fprintf(stderr, "usage: measure RESULT_FILE PROGRAM [ARGUMENT ...]\n");
        return 2;
    }
    double started = now();
    pid_t pid = fork();
    if (pid < 0) {
        perror("measure: fork");
        return 2;
    }
    if (pid == 0) {
        execv(argv[2], argv + 2);
        perror("measure: exec");
        _exit(127);
    }
    int status = 0;
    struct rusage usage;
    if (wait4(pid, &status, 0, &usage) < 0) {
        perror("measure: wait4");
        return 2;
    }
    double seconds = now() - started;
    FILE *result = fopen(argv[1], "w");
    if (result == NULL) {
        perror("measure: result file");
        return 2;
    }
    fprintf(result, "%.9f %ld %d\n", seconds, usage.ru_maxrss, exit_status(status));
    return fclose(result) == 0 ? 0 : 2;
}
