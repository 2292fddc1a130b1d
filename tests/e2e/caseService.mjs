// The suite's own HTTPS stand-in of the case-law service. It answers on 127.0.0.1 with a
// certificate for the service's real host, made at start from a throw-away certificate authority.
// The application reaches it through a proxy that answers CONNECT for that host only.
import { execFileSync } from "node:child_process";
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { createServer as createHttpServer } from "node:http";
import { createServer as createHttpsServer, request as httpsRequest } from "node:https";
import { tmpdir } from "node:os";
import { join, resolve } from "node:path";

const services = JSON.parse(
  readFileSync(resolve(import.meta.dirname, "../../config/services.json"), "utf8"),
);
export const serviceHost = new URL(services.caseServiceBaseUrl).host;

function openssl(dir, ...args) {
  execFileSync("openssl", args, { cwd: dir, stdio: ["ignore", "ignore", "pipe"] });
}

/** A certificate authority and a server certificate for `host`, signed by it. */
function makeCertificates(host) {
  const dir = mkdtempSync(join(tmpdir(), "tessivar-ca-"));
  const curve = ["-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes"];
  openssl(
    dir,
    "req",
    "-x509",
    ...curve,
    "-keyout",
    "ca.key",
    "-out",
    "ca.pem",
    "-days",
    "2",
    "-subj",
    "/CN=TessiVar test authority",
    "-addext",
    "basicConstraints=critical,CA:TRUE",
    "-addext",
    "keyUsage=critical,keyCertSign,cRLSign",
  );
  openssl(
    dir,
    "req",
    ...curve,
    "-keyout",
    "server.key",
    "-out",
    "server.csr",
    "-subj",
    `/CN=${host}`,
  );
  writeFileSync(
    join(dir, "server.ext"),
    `subjectAltName=DNS:${host}\nbasicConstraints=CA:FALSE\nextendedKeyUsage=serverAuth\n`,
  );
  openssl(
    dir,
    "x509",
    "-req",
    "-in",
    "server.csr",
    "-CA",
    "ca.pem",
    "-CAkey",
    "ca.key",
    "-CAcreateserial",
    "-out",
    "server.pem",
    "-days",
    "2",
    "-extfile",
    "server.ext",
  );
  return {
    dir,
    caFile: join(dir, "ca.pem"),
    ca: readFileSync(join(dir, "ca.pem")),
    key: readFileSync(join(dir, "server.key")),
    cert: readFileSync(join(dir, "server.pem")),
  };
}

const listen = (server) =>
  new Promise((done) => server.listen(0, "127.0.0.1", () => done(server.address().port)));

/**
 * Starts the stand-in. `answers` maps a route ("/judgment/KEY" or "/api/rs/verdict/KEY", the key
 * decoded) to a list of answers given in turn, the last one repeated:
 * { status = 200, json, body, delayMs = 0 }, where `json` is sent as JSON and `body` as it is.
 */
export async function startCaseService(answers) {
  const certificates = makeCertificates(serviceHost);
  const requests = [];
  const answered = [];
  const counts = new Map();
  const service = createHttpsServer(
    { key: certificates.key, cert: certificates.cert },
    (req, res) => {
      requests.push(req.url);
      const route = decodeURIComponent(req.url);
      const turns = answers[route];
      if (!turns) {
        res.writeHead(404, { "content-type": "application/json" });
        res.end(JSON.stringify({ error: `No record for ${route}` }));
        return;
      }
      const turn = counts.get(route) ?? 0;
      counts.set(route, turn + 1);
      const answer = turns[Math.min(turn, turns.length - 1)];
      const body = "json" in answer ? JSON.stringify(answer.json) : (answer.body ?? "");
      const send = () => {
        if (res.destroyed) return;
        res.writeHead(answer.status ?? 200, { "content-type": "application/json" });
        res.end(body);
        answered.push(req.url);
      };
      if (answer.delayMs) setTimeout(send, answer.delayMs).unref();
      else send();
    },
  );
  const sockets = new Set();
  service.on("connection", (socket) => {
    sockets.add(socket);
    socket.on("close", () => sockets.delete(socket));
  });
  const servicePort = await listen(service);

  // CONNECT for the service's host reaches the stand-in; every other tunnel is refused.
  const proxy = createHttpServer((_, res) => res.writeHead(405).end());
  proxy.on("connect", (req, socket) => {
    sockets.add(socket);
    socket.on("close", () => sockets.delete(socket));
    if (req.url !== `${serviceHost}:443`) {
      socket.end("HTTP/1.1 403 Forbidden\r\n\r\n");
      return;
    }
    socket.write("HTTP/1.1 200 Connection Established\r\n\r\n");
    service.emit("connection", socket);
  });
  const proxyPort = await listen(proxy);

  return {
    caFile: certificates.caFile,
    proxyUrl: `http://127.0.0.1:${proxyPort}`,
    /** Options of the test executable that send its HTTP client here. */
    harnessArgs: [
      "--http-proxy",
      `http://127.0.0.1:${proxyPort}`,
      "--http-ca",
      certificates.caFile,
    ],
    /** The paths requested so far, as they arrived, and those answered, in the order sent. */
    requests,
    answered,
    /** A GET of the service's host name, resolved to the stand-in, trusting the test authority. */
    get(url, { signal, agent } = {}) {
      return new Promise((done, fail) => {
        const request = httpsRequest(
          url,
          {
            port: servicePort,
            ca: certificates.ca,
            signal,
            agent,
            lookup: (_host, options, answer) =>
              options.all
                ? answer(null, [{ address: "127.0.0.1", family: 4 }])
                : answer(null, "127.0.0.1", 4),
          },
          (response) => {
            const chunks = [];
            response.on("data", (chunk) => chunks.push(chunk));
            response.on("end", () => {
              const text = Buffer.concat(chunks).toString("utf8");
              done({
                ok: response.statusCode >= 200 && response.statusCode <= 299,
                status: response.statusCode,
                text: () => Promise.resolve(text),
              });
            });
            response.on("error", fail);
          },
        );
        request.on("error", fail);
        request.end();
      });
    },
    async stop() {
      for (const socket of sockets) socket.destroy();
      await Promise.all(
        [service, proxy].map((server) => new Promise((done) => server.close(done))),
      );
      rmSync(certificates.dir, { recursive: true, force: true });
    },
  };
}
