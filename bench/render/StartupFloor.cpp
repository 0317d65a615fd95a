// The start-up floor for the start-up benchmark: a program that links the same
// libraries as runmat and does nothing, so its run time is the system's part
// of starting runmat (exec, loading and relocating the shared libraries).

int main() {
    return 0;
}
