// SPDX-License-Identifier: GPL-3.0-or-later
// Loads the WebAssembly module in node: from CORVANE_WEB_BUILD, else from the web preset's build
// folder beside this file's checkout.
import fs from 'node:fs';
import { createRequire } from 'node:module';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const here = path.dirname(fileURLToPath(import.meta.url));

export function moduleFolder() {
  return path.resolve(process.env.CORVANE_WEB_BUILD || path.join(here, '..', 'build', 'web', 'web'));
}

// The module, its .wasm handed over as bytes: node's fetch reads no files.
export async function loadCorvane(options = {}) {
  const folder = moduleFolder();
  const script = path.join(folder, 'corvane.js');
  if (!fs.existsSync(script)) throw new Error(`${script} is missing: build it with cmake --preset web && cmake --build --preset web`);
  const createCorvane = createRequire(import.meta.url)(script);
  return createCorvane({ wasmBinary: fs.readFileSync(path.join(folder, 'corvane.wasm')), ...options });
}

// The host's folders under their own names, so that corvane-cli's paths mean what they mean to
// the native program: /dev, /proc and /sys too, their devices and pipes opened on the host.
export function mountHostFiles(corvane) {
  const { FS } = corvane;
  hostDevices(FS);
  // The host's kernel decides who may write where, as for the native program (root included).
  FS.ignorePermissions = true;
  for (const entry of fs.readdirSync('/')) {
    const folder = `/${entry}`;
    try {
      if (!fs.statSync(folder).isDirectory()) continue;
    } catch {
      continue;
    }
    try {
      FS.mkdir(folder);
    } catch {
      // there already (/tmp, /home, /dev, /proc)
    }
    FS.mount(FS.filesystems.NODEFS, { root: folder }, folder);
  }
  FS.chdir(process.cwd());
}

// Node's synchronous calls, retried while a descriptor that is not blocking has nothing to give
// or no room; a node error becomes the module's errno.
const pause = new Int32Array(new SharedArrayBuffer(4));
function hostCall(FS, call) {
  for (;;) {
    try {
      return call();
    } catch (e) {
      if (e.code === 'EAGAIN') {
        Atomics.wait(pause, 0, 0, 1);
        continue;
      }
      if (!e.code) throw e;
      throw new FS.ErrnoError(FS.filesystems.NODEFS.convertNodeCode(e));
    }
  }
}

// Stream operations on a host descriptor: no positions, as for a pipe or a device.
function hostStreamOps(FS, descriptor) {
  const bytes = (buffer, offset, length) => new Uint8Array(buffer.buffer, buffer.byteOffset + offset, length);
  return {
    read: (stream, buffer, offset, length) => hostCall(FS, () => fs.readSync(descriptor(stream), bytes(buffer, offset, length), 0, length, null)),
    write: (stream, buffer, offset, length) => hostCall(FS, () => fs.writeSync(descriptor(stream), bytes(buffer, offset, length), 0, length, null)),
    llseek: () => { throw new FS.ErrnoError(70); },  // ESPIPE
  };
}

// NODEFS takes only folders, files and links: a host device, pipe or socket becomes a node whose
// streams open it on the host. The host's links into /proc/self/fd (/dev/stdout, /dev/fd) lead to
// the process's own descriptors 0, 1 and 2, opened again.
function hostDevices(FS) {
  const NODEFS = FS.filesystems.NODEFS;
  if (NODEFS.corvaneDevices) return;
  NODEFS.corvaneDevices = true;
  const ops = hostStreamOps(FS, (stream) => stream.nfd);
  ops.open = (stream) => {
    stream.nfd = hostCall(FS, () => fs.openSync(NODEFS.realPath(stream.node), NODEFS.flagsForNode(stream.flags)));
    stream.seekable = false;
  };
  ops.close = (stream) => hostCall(FS, () => fs.closeSync(stream.nfd));
  const createNode = NODEFS.createNode;
  NODEFS.createNode = (parent, name, mode, dev) => {
    if (FS.isDir(mode) || FS.isFile(mode) || FS.isLink(mode)) return createNode(parent, name, mode, dev);
    const node = FS.createNode(parent, name, mode);
    node.node_ops = NODEFS.node_ops;
    node.stream_ops = ops;
    return node;
  };
  FS.mkdir('/.corvane-fd');
  for (const fd of [0, 1, 2]) {
    // Opened again through the kernel, as the native program opens /dev/stdout: a socket refuses.
    const reopened = { ...ops, open: (stream) => {
      stream.nfd = hostCall(FS, () => fs.openSync(`/proc/self/fd/${fd}`, NODEFS.flagsForNode(stream.flags)));
      stream.seekable = false;
    } };
    FS.registerDevice(FS.makedev(64, fd), reopened);
    FS.mkdev(`/.corvane-fd/${fd}`, FS.makedev(64, fd));
  }
  const readlink = NODEFS.node_ops.readlink;
  NODEFS.node_ops.readlink = (node) => {
    const target = hostCall(FS, () => fs.readlinkSync(NODEFS.realPath(node)));
    const own = /^\/proc\/self\/fd(\/[012])?$/.exec(target);
    return own ? `/.corvane-fd${own[1] ?? ''}` : readlink(node);
  };
}

// The module's descriptors 0, 1 and 2 on the process's own: read and written as the program
// goes, in blocks, with the bytes as they are.
export function useHostStreams(corvane) {
  const { FS } = corvane;
  for (const fd of [0, 1, 2]) FS.getStream(fd).stream_ops = hostStreamOps(FS, () => fd);
}
