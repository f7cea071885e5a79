#!/usr/bin/env python3
"""Writes a .umockdev description of USB devices (sysfs attributes and raw descriptors).

    tests/data/usb/describe-usb-device.py VID:PID CLASS/SUB/PROTO[,CLASS/SUB/PROTO…] [VID:PID …]

One interface per CLASS/SUB/PROTO (hex), each with alternate setting 0; "IF@ALT" after a triple
(e.g. 08/06/62@1) adds it as alternate setting 1 of the previous interface. The output goes to
stdout (umockdev allows no comments: README.md keeps each file's command line).
"""
import sys


def le16(value):
    return [value & 0xFF, value >> 8]


def interface_descriptor(number, alt, klass, sub, proto):
    # Two bulk endpoints: enough for libusb to parse, like MTP, adb and mass storage show.
    endpoints = [0x07, 0x05, 0x81 + number, 0x02] + le16(512) + [0x00]
    endpoints += [0x07, 0x05, 0x01 + number, 0x02] + le16(512) + [0x00]
    return [0x09, 0x04, number, alt, 2, klass, sub, proto, 0x00] + endpoints


def descriptors(vendor, product, interfaces):
    device = [0x12, 0x01] + le16(0x0200) + [0x00, 0x00, 0x00, 0x40]
    device += le16(vendor) + le16(product) + le16(0x0404) + [0x01, 0x02, 0x03, 0x01]
    body = []
    count = 0
    for text in interfaces:
        triple, _, alt = text.partition("@")
        klass, sub, proto = (int(part, 16) for part in triple.split("/"))
        if alt:
            body += interface_descriptor(count - 1, int(alt), klass, sub, proto)
        else:
            body += interface_descriptor(count, 0, klass, sub, proto)
            count += 1
    config = [0x09, 0x02] + le16(9 + len(body)) + [count, 0x01, 0x00, 0x80, 0xFA] + body
    return bytes(device + config).hex()


def main(args):
    if not args or len(args) % 2:
        sys.exit(__doc__)
    for index in range(0, len(args), 2):
        vendor, product = (int(part, 16) for part in args[index].split(":"))
        interfaces = args[index + 1].split(",") if args[index + 1] != "-" else []
        devnum = index // 2 + 2
        path = f"/devices/pci0000:00/0000:00:14.0/usb1/1-{devnum - 1}"
        print(f"P: {path}")
        print(f"N: bus/usb/001/{devnum:03d}")
        for line in (f"E: BUSNUM=001", f"E: DEVNUM={devnum:03d}",
                     f"E: DEVNAME=/dev/bus/usb/001/{devnum:03d}", "E: DEVTYPE=usb_device",
                     "E: DRIVER=usb", f"E: PRODUCT={vendor:x}/{product:x}/404",
                     "E: SUBSYSTEM=usb", "A: bConfigurationValue=1", "A: bNumConfigurations=1",
                     "A: busnum=1", f"A: devnum={devnum}", f"A: idProduct={product:04x}",
                     f"A: idVendor={vendor:04x}", "A: speed=480"):
            print(line)
        print(f"H: descriptors={descriptors(vendor, product, interfaces)}")
        print()


main(sys.argv[1:])
