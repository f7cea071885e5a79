#!/usr/bin/env python3
"""Writes a .umockdev description of USB devices as Linux's sysfs shows them.

    tests/data/usb/describe-usb-device.py VID:PID INTERFACES [VID:PID INTERFACES …]

INTERFACES is CLASS/SUB/PROTO[=NAME][,CLASS/SUB/PROTO[=NAME]…] (hex), the interfaces of the
active configuration, each with its string when it has one (e.g. ff/ff/00=MTP). An unconfigured
device (kept so by a USB policy) is "unconfigured:" and the interfaces of each of its
configurations, separated by "|" (e.g. unconfigured:ff/ff/00|02/06/00,0a/00/00): it has no
interface folders, only its descriptors. VID:PID 1d6b:0002 describes the bus's root hub
("usb1"). The output goes to stdout (umockdev allows no comments: README.md keeps each file's
command line).

umockdev derives nothing from descriptors: each interface is an entry of its own, a folder
"<device>:1.<number>" inside its device's folder, with the attributes that sysfs gives it. The
binary "descriptors" file (device descriptor, then each configuration with its interface
descriptors; no strings, no endpoints here) is written as sysfs has it, for every device.
"""
import sys

BUS = "/devices/pci0000:00/0000:00:14.0/usb1"


def descriptors(vendor, product, configurations):
    out = bytes([18, 0x01, 0x00, 0x02, 0x00, 0x00, 0x00, 0x40, vendor & 0xFF, vendor >> 8,
                 product & 0xFF, product >> 8, 0x00, 0x04, 1, 2, 3, len(configurations)])
    for value, interfaces in enumerate(configurations, start=1):
        body = b""
        for number, text in enumerate(interfaces):
            klass, sub, proto = (int(part, 16) for part in text.partition("=")[0].split("/"))
            body += bytes([9, 0x04, number, 0, 0, klass, sub, proto, 0])
        total = 9 + len(body)
        out += bytes([9, 0x02, total & 0xFF, total >> 8, len(interfaces), value, 0, 0x80, 0xFA])
        out += body
    return out


def device_entry(path, devnum, vendor, product, configurations, configured):
    lines = [f"P: {path}", f"N: bus/usb/001/{devnum:03d}",
             "E: BUSNUM=001", f"E: DEVNUM={devnum:03d}",
             f"E: DEVNAME=/dev/bus/usb/001/{devnum:03d}", "E: DEVTYPE=usb_device",
             "E: DRIVER=usb", f"E: PRODUCT={vendor:x}/{product:x}/404", "E: SUBSYSTEM=usb"]
    lines.append("A: bConfigurationValue=1" if configured else "A: bConfigurationValue=")
    lines += [f"A: bNumConfigurations={len(configurations)}", "A: busnum=1",
              f"A: devnum={devnum}", f"A: idProduct={product:04x}", f"A: idVendor={vendor:04x}",
              "A: speed=480",
              "H: descriptors=" + descriptors(vendor, product, configurations).hex().upper()]
    return lines


def interface_entry(path, number, text):
    triple, has_name, name = text.partition("=")
    klass, sub, proto = (int(part, 16) for part in triple.split("/"))
    lines = [f"P: {path}", "E: DEVTYPE=usb_interface", "E: SUBSYSTEM=usb",
             f"E: INTERFACE={klass}/{sub}/{proto}", "A: bAlternateSetting= 0",
             f"A: bInterfaceClass={klass:02x}", f"A: bInterfaceNumber={number:02x}",
             f"A: bInterfaceProtocol={proto:02x}", f"A: bInterfaceSubClass={sub:02x}"]
    if has_name:
        lines.append(f"A: interface={name}")
    return lines


def main(args):
    if not args or len(args) % 2:
        sys.exit(__doc__)
    port = 0
    for index in range(0, len(args), 2):
        vendor, product = (int(part, 16) for part in args[index].split(":"))
        text = args[index + 1]
        configured = not text.startswith("unconfigured:")
        if configured:
            configurations = [text.split(",")]
        else:
            configurations = [c.split(",") if c else [] for c in
                              text[len("unconfigured:"):].split("|")]
        interfaces = configurations[0] if configured else []
        if (vendor, product) == (0x1D6B, 0x0002):
            path, name, devnum = BUS, "1-0", 1
        else:
            port += 1
            path, name, devnum = f"{BUS}/1-{port}", f"1-{port}", port + 1
        entries = [device_entry(path, devnum, vendor, product, configurations, configured)]
        for number, text in enumerate(interfaces):
            entries.append(interface_entry(f"{path}/{name}:1.{number}", number, text))
        for entry in entries:
            print("\n".join(entry))
            print()


main(sys.argv[1:])
