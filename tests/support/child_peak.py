"""The peak of resident memory a child reaches from a point on, as code
for its script: the peak that getrusage tells carries the parent's over
fork and exec, so a child of a large test process would read its
parent's peak and see no growth below it. The kernel's high-water mark,
reset where the child starts to measure, is the child's own."""

PEAK = '''
def reset_peak():
    with open("/proc/self/clear_refs", "w") as clear:
        clear.write("5")

def peak():
    with open("/proc/self/status") as status:
        return next(int(line.split()[1]) << 10 for line in status if line.startswith("VmHWM:"))
'''
