/* kavix-map-watch: starts a program and times it from its exec to the first top-level window of
 * at least a given size that is mapped on the display, then reads its peak resident memory and
 * ends it.
 *
 *   kavix-map-watch [-w WIDTH] [-h HEIGHT] [-s SETTLE_MS] [-t TIMEOUT_MS] [-k SIGNAL]
 *                   -- PROGRAM [ARGUMENTS...]
 *
 * The watch listens for MapNotify on the root window (SubstructureNotify) before the program is
 * started, so no map can be missed; override-redirect windows (menus, tool tips) do not count.
 * Once the window is mapped it waits SETTLE_MS (so that work started by the map shows in the
 * memory figure), reads VmHWM of the program's process, and sends SIGNAL to the program's process
 * group (the program runs in a group of its own). It prints one line:
 *   map_ms=N hwm_kb=N
 * and exits 0, or prints the reason and exits 1 when the program ended or TIMEOUT_MS passed first.
 */
#define _GNU_SOURCE
#include <errno.h>
#include <poll.h>
#include <signal.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>
#include <xcb/xcb.h>

static long NowUs(void) {
    struct timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return (long)ts.tv_sec * 1000000L + ts.tv_nsec / 1000;
}

/* The process's VmHWM in kB from /proc, or -1. */
static long PeakResidentKb(pid_t pid) {
    char path[64];
    snprintf(path, sizeof path, "/proc/%d/status", (int)pid);
    FILE* f = fopen(path, "r");
    if (f == NULL) {
        return -1;
    }
    char line[256];
    long kb = -1;
    while (fgets(line, sizeof line, f) != NULL) {
        if (strncmp(line, "VmHWM:", 6) == 0) {
            kb = strtol(line + 6, NULL, 10);
            break;
        }
    }
    fclose(f);
    return kb;
}

static int ParseNumber(const char* text, long* out) {
    char* end = NULL;
    errno = 0;
    const long value = strtol(text, &end, 10);
    if (errno != 0 || end == text || *end != '\0' || value < 0) {
        return 0;
    }
    *out = value;
    return 1;
}

static void Usage(void) {
    fprintf(stderr, "usage: kavix-map-watch [-w WIDTH] [-h HEIGHT] [-s SETTLE_MS] [-t TIMEOUT_MS] "
                    "[-k SIGNAL] -- PROGRAM [ARGUMENTS...]\n");
}

/* Whether the mapped window is a counted top-level: not override-redirect, at least w x h. */
static int IsCountedWindow(xcb_connection_t* c, const xcb_map_notify_event_t* map, long w, long h) {
    if (map->override_redirect) {
        return 0;
    }
    xcb_get_geometry_reply_t* g = xcb_get_geometry_reply(c, xcb_get_geometry(c, map->window), NULL);
    if (g == NULL) {
        return 0; /* gone again */
    }
    const int counted = g->width >= w && g->height >= h;
    free(g);
    return counted;
}

int main(int argc, char** argv) {
    long minWidth = 600, minHeight = 400, settleMs = 2000, timeoutMs = 30000, killSignal = SIGTERM;
    int opt;
    while ((opt = getopt(argc, argv, "w:h:s:t:k:")) != -1) {
        long* target = opt == 'w'   ? &minWidth
                       : opt == 'h' ? &minHeight
                       : opt == 's' ? &settleMs
                       : opt == 't' ? &timeoutMs
                       : opt == 'k' ? &killSignal
                                    : NULL;
        if (target == NULL || !ParseNumber(optarg, target)) {
            Usage();
            return 2;
        }
    }
    if (optind >= argc || killSignal <= 0 || killSignal >= NSIG) {
        Usage();
        return 2;
    }

    int screenNumber = 0;
    xcb_connection_t* c = xcb_connect(NULL, &screenNumber);
    if (xcb_connection_has_error(c)) {
        fprintf(stderr, "kavix-map-watch: cannot open the display\n");
        return 1;
    }
    xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(c));
    for (int i = 0; i < screenNumber && it.rem > 0; ++i) {
        xcb_screen_next(&it);
    }
    const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_void_cookie_t select =
        xcb_change_window_attributes_checked(c, it.data->root, XCB_CW_EVENT_MASK, &mask);
    xcb_generic_error_t* error = xcb_request_check(c, select);
    if (error != NULL) {
        fprintf(stderr, "kavix-map-watch: cannot watch the root window\n");
        free(error);
        return 1;
    }

    /* The start is taken just before the fork: the exec follows at once. */
    const long start = NowUs();
    const pid_t pid = fork();
    if (pid < 0) {
        perror("kavix-map-watch: fork");
        return 1;
    }
    if (pid == 0) {
        setpgid(0, 0);
        close(xcb_get_file_descriptor(c));
        execvp(argv[optind], argv + optind);
        perror("kavix-map-watch: exec");
        _exit(127);
    }
    setpgid(pid, pid); /* either side may run first */

    long mappedUs = -1;
    int status = 0;
    int ended = 0;
    const int fd = xcb_get_file_descriptor(c);
    while (mappedUs < 0 && !ended) {
        xcb_generic_event_t* event;
        while (mappedUs < 0 && (event = xcb_poll_for_event(c)) != NULL) {
            const long at = NowUs();
            if ((event->response_type & 0x7F) == XCB_MAP_NOTIFY &&
                IsCountedWindow(c, (xcb_map_notify_event_t*)event, minWidth, minHeight)) {
                mappedUs = at - start;
            }
            free(event);
        }
        if (mappedUs >= 0) {
            break;
        }
        if (xcb_connection_has_error(c)) {
            fprintf(stderr, "kavix-map-watch: the display connection broke\n");
            break;
        }
        if (waitpid(pid, &status, WNOHANG) == pid) {
            ended = 1;
            break;
        }
        const long passedMs = (NowUs() - start) / 1000;
        if (passedMs >= timeoutMs) {
            break;
        }
        struct pollfd p = {fd, POLLIN, 0};
        poll(&p, 1, 20); /* also looks at the program every 20 ms */
    }

    long hwm = -1;
    if (mappedUs >= 0) {
        const long until = NowUs() + settleMs * 1000;
        while (!ended && NowUs() < until) {
            if (waitpid(pid, &status, WNOHANG) == pid) {
                ended = 1;
                break;
            }
            usleep(10000);
        }
        if (!ended) {
            hwm = PeakResidentKb(pid);
        }
    }
    if (!ended) {
        kill(-pid, (int)killSignal);
        /* Until the program has ended (it stays a zombie, so its group id is not reused), then
         * what the group left behind (helpers the program started) ends with SIGKILL. */
        siginfo_t info;
        const long until = NowUs() + 5000000L;
        do {
            memset(&info, 0, sizeof info);
            if (waitid(P_PID, (id_t)pid, &info, WEXITED | WNOHANG | WNOWAIT) != 0) {
                break;
            }
            if (info.si_pid == pid) {
                break;
            }
            usleep(5000);
        } while (NowUs() < until);
        kill(-pid, SIGKILL);
        waitpid(pid, &status, 0);
    }
    xcb_disconnect(c);

    if (mappedUs < 0) {
        fprintf(stderr, "kavix-map-watch: %s before a window of %ldx%ld was mapped\n",
                ended ? "the program ended" : "time ran out", minWidth, minHeight);
        return 1;
    }
    if (hwm < 0) {
        fprintf(stderr, "kavix-map-watch: the program ended before its memory was read\n");
        return 1;
    }
    printf("map_ms=%ld.%03ld hwm_kb=%ld\n", mappedUs / 1000, mappedUs % 1000, hwm);
    return 0;
}
