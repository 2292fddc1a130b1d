// A default handler for http and https addresses that records each address it is asked to open,
// so a test sees what the shell's link opener hands to the system.
import {
  chmodSync,
  existsSync,
  mkdirSync,
  mkdtempSync,
  readFileSync,
  rmSync,
  writeFileSync,
} from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";

export function recordingLinkOpener() {
  const dir = mkdtempSync(join(tmpdir(), "tessivar-opener-"));
  const log = join(dir, "opened.txt");
  const script = join(dir, "record-address");
  writeFileSync(script, `#!/bin/sh\nprintf '%s\\n' "$1" >> '${log}'\n`);
  chmodSync(script, 0o755);
  const applications = join(dir, "data/applications");
  mkdirSync(applications, { recursive: true });
  writeFileSync(
    join(applications, "tessivar-test-opener.desktop"),
    `[Desktop Entry]\nType=Application\nName=Address recorder\nExec=${script} %u\n` +
      "MimeType=x-scheme-handler/http;x-scheme-handler/https;\nNoDisplay=true\n",
  );
  mkdirSync(join(dir, "config"));
  writeFileSync(
    join(dir, "config/mimeapps.list"),
    "[Default Applications]\nx-scheme-handler/http=tessivar-test-opener.desktop\n" +
      "x-scheme-handler/https=tessivar-test-opener.desktop\n",
  );
  return {
    env: { XDG_DATA_HOME: join(dir, "data"), XDG_CONFIG_HOME: join(dir, "config") },
    /** The addresses opened so far. */
    opened: () => (existsSync(log) ? readFileSync(log, "utf8").split("\n").filter(Boolean) : []),
    remove: () => rmSync(dir, { recursive: true, force: true }),
  };
}
