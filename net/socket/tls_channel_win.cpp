#include "net/socket/tls_channel.h"

#include <winerror.h>

#include <algorithm>

#include "base/scope_exit.h"
#include "base/win/scoped_handle.h"

namespace {

constexpr ULONG kContextFlags = ISC_REQ_SEQUENCE_DETECT | ISC_REQ_REPLAY_DETECT |
                                ISC_REQ_CONFIDENTIALITY | ISC_REQ_ALLOCATE_MEMORY |
                                ISC_REQ_EXTENDED_ERROR | ISC_REQ_STREAM;
constexpr ErrCode kErrNotConnected = Err_FromSystem(WSAENOTCONN);

SecBufferDesc Describe(std::span<SecBuffer> buffers) {
  return {SECBUFFER_VERSION, static_cast<ULONG>(buffers.size()), buffers.data()};
}

std::string_view TextOf(const SecBuffer& buffer) {
  return {static_cast<const char*>(buffer.pvBuffer), buffer.pvBuffer ? buffer.cbBuffer : 0};
}

ErrCode CheckChain(const CERT_CONTEXT* certificate, WString host) {
  char server_usage[] = szOID_PKIX_KP_SERVER_AUTH;
  char* usages[] = {server_usage};
  CERT_CHAIN_PARA wanted = {.cbSize = sizeof(wanted),
                            .RequestedUsage = {USAGE_MATCH_TYPE_AND, {1, usages}}};
  CScopedResource<PCCERT_CHAIN_CONTEXT, CertFreeCertificateChain> chain;
  if (!CertGetCertificateChain(nullptr, certificate, nullptr, certificate->hCertStore, &wanted, 0,
                               nullptr, chain.Receive())) {
    return CERT_E_CHAINING;
  }
  SSL_EXTRA_CERT_CHAIN_POLICY_PARA ssl = {};
  ssl.cbSize = sizeof(ssl);
  ssl.dwAuthType = AUTHTYPE_SERVER;
  ssl.pwszServerName = host.data();
  CERT_CHAIN_POLICY_PARA policy = {.cbSize = sizeof(policy), .pvExtraPolicyPara = &ssl};
  CERT_CHAIN_POLICY_STATUS status = {.cbSize = sizeof(status)};
  if (!CertVerifyCertificateChainPolicy(CERT_CHAIN_POLICY_SSL, chain.Get(), &policy, &status)) {
    return TRUST_E_FAIL;
  }
  return HRESULT_FROM_WIN32(status.dwError);
}

}  // namespace

CTlsChannel::~CTlsChannel() {
  if (usable_) SendCloseNotice();
  if (context_) DeleteSecurityContext(&*context_);
  if (credentials_) FreeCredentialsHandle(&*credentials_);
}

ErrCode CTlsChannel::Open() {
  RETURN_IF_FAILED(AcquireCredentials(nullptr));
  RETURN_IF_FAILED(HandshakeStep(/*with_input=*/false));
  RETURN_IF_FAILED(Handshake());
  usable_ = true;
  return kOk;
}

ErrCode CTlsChannel::AcquireCredentials(const CERT_CONTEXT* client_certificate) {
  SCHANNEL_CRED request = {.dwVersion = SCHANNEL_CRED_VERSION,
                           .cCreds = client_certificate ? 1u : 0u,
                           .paCred = client_certificate ? &client_certificate : nullptr,
                           // VerifyServer does the validation.
                           .dwFlags = SCH_CRED_NO_DEFAULT_CREDS | SCH_CRED_MANUAL_CRED_VALIDATION};
  wchar_t provider[] = UNISP_NAME_W;
  CredHandle acquired;
  RETURN_IF_FAILED(AcquireCredentialsHandleW(nullptr, provider, SECPKG_CRED_OUTBOUND, nullptr,
                                             &request, nullptr, nullptr, &acquired, nullptr));
  if (credentials_) FreeCredentialsHandle(&*credentials_);
  credentials_ = acquired;
  return kOk;
}

// Offers the first of the user's certificates that comes from an issuer the server named.
void CTlsChannel::FindClientCert() {
  SecPkgContext_IssuerListInfoEx issuers = {};
  if (FAILED(QueryContextAttributesW(&*context_, SECPKG_ATTR_ISSUER_LIST_EX, &issuers))) return;
  const CScopedResource<void*, FreeContextBuffer> issuer_list(issuers.aIssuers);
  const HCERTSTORE store = CertOpenSystemStoreW(0, L"MY");
  if (!store) return;
  const CScopeExit close_store([&] { CertCloseStore(store, 0); });

  const CERT_CHAIN_FIND_BY_ISSUER_PARA wanted = {.cbSize = sizeof(wanted),
                                                 .pszUsageIdentifier = szOID_PKIX_KP_CLIENT_AUTH,
                                                 .cIssuer = issuers.cIssuers,
                                                 .rgIssuer = issuers.aIssuers};
  PCCERT_CHAIN_CONTEXT chain = nullptr;  // each search frees the chain before it
  while ((chain = CertFindChainInStore(store, X509_ASN_ENCODING, 0, CERT_CHAIN_FIND_BY_ISSUER,
                                       &wanted, chain))) {
    if (Err_Succeeded(AcquireCredentials(chain->rgpChain[0]->rgpElement[0]->pCertContext))) {
      CertFreeCertificateChain(chain);
      return;
    }
  }
}

ErrCode CTlsChannel::Handshake() {
  bool needs_input = input_.empty();
  bool certificate_sought = false;
  for (;;) {
    if (needs_input) RETURN_IF_FAILED(socket_->Recv(&input_));
    const SECURITY_STATUS status = HandshakeStep(/*with_input=*/true);
    if (status == SEC_E_OK) break;
    if (status == SEC_E_INCOMPLETE_MESSAGE || status == SEC_I_CONTINUE_NEEDED) {
      needs_input = status == SEC_E_INCOMPLETE_MESSAGE || input_.empty();
    } else if (status == SEC_I_INCOMPLETE_CREDENTIALS && !certificate_sought) {
      FindClientCert();
      certificate_sought = true;
      needs_input = false;
    } else {
      return FAILED(status) ? status : SEC_E_INTERNAL_ERROR;
    }
  }
  RETURN_IF_FAILED(VerifyServer());
  return QueryContextAttributesW(&*context_, SECPKG_ATTR_STREAM_SIZES, &sizes_);
}

// Lets Schannel take what it can of the input, and sends its answer, which may be an alert.
SECURITY_STATUS CTlsChannel::HandshakeStep(bool with_input) {
  SecBuffer input[] = {{static_cast<ULONG>(input_.size()), SECBUFFER_TOKEN, input_.data()}, {}};
  SecBuffer token[] = {{0, SECBUFFER_TOKEN, nullptr}};
  SecBufferDesc input_list = Describe(input);
  SecBufferDesc token_list = Describe(token);
  CtxtHandle context = context_.value_or(CtxtHandle{});
  ULONG attributes = 0;
  const SECURITY_STATUS status = InitializeSecurityContextW(
      &*credentials_, context_ ? &context : nullptr, host_.data(), kContextFlags, 0,
      SECURITY_NATIVE_DREP, with_input ? &input_list : nullptr, 0, &context, &token_list,
      &attributes, nullptr);
  const CScopedResource<void*, FreeContextBuffer> token_memory(token[0].pvBuffer);
  if (SUCCEEDED(status)) context_ = context;
  if (status == SEC_E_INCOMPLETE_MESSAGE || status == SEC_I_INCOMPLETE_CREDENTIALS) return status;

  if (with_input) KeepUnreadInput(input);
  const ErrCode sent = socket_->Send(TextOf(token[0]));
  return FAILED(status) || Err_Succeeded(sent) ? status : static_cast<SECURITY_STATUS>(sent);
}

ErrCode CTlsChannel::VerifyServer() {
  CScopedResource<PCCERT_CONTEXT, CertFreeCertificateContext> certificate;
  RETURN_IF_FAILED(
      QueryContextAttributesW(&*context_, SECPKG_ATTR_REMOTE_CERT_CONTEXT, certificate.Receive()));
  return certificate ? CheckChain(certificate.Get(), host_) : SEC_E_CERT_UNKNOWN;
}

ErrCode CTlsChannel::Send(std::string_view data) {
  if (!std::exchange(usable_, false)) return kErrNotConnected;
  record_.resize(sizes_.cbHeader + sizes_.cbMaximumMessage + sizes_.cbTrailer);
  char* const payload = record_.data() + sizes_.cbHeader;
  while (!data.empty()) {
    const ULONG size = data.copy(payload, sizes_.cbMaximumMessage);
    SecBuffer parts[] = {{sizes_.cbHeader, SECBUFFER_STREAM_HEADER, record_.data()},
                         {size, SECBUFFER_DATA, payload},
                         {sizes_.cbTrailer, SECBUFFER_STREAM_TRAILER, payload + size},
                         {}};
    SecBufferDesc list = Describe(parts);
    RETURN_IF_FAILED(EncryptMessage(&*context_, 0, &list, 0));
    RETURN_IF_FAILED(socket_->Send(
        {record_.data(), size_t{parts[0].cbBuffer} + parts[1].cbBuffer + parts[2].cbBuffer}));
    data.remove_prefix(size);
  }
  usable_ = true;
  return kOk;
}

ErrCode CTlsChannel::Recv(std::string* data) {
  if (!std::exchange(usable_, false)) return kErrNotConnected;
  // A record may hold no data: TLS 1.3 sends session tickets after the handshake.
  for (const size_t old_size = data->size(); data->size() == old_size;) {
    RETURN_IF_FAILED(input_.empty() ? socket_->Recv(&input_) : DecryptRecord(data));
  }
  usable_ = true;
  return kOk;
}

ErrCode CTlsChannel::DecryptRecord(std::string* data) {
  SecBuffer parts[4] = {{static_cast<ULONG>(input_.size()), SECBUFFER_DATA, input_.data()}};
  SecBufferDesc list = Describe(parts);
  const SECURITY_STATUS status = DecryptMessage(&*context_, &list, 0, nullptr);
  if (status == SEC_E_INCOMPLETE_MESSAGE) return socket_->Recv(&input_);
  if (status == SEC_I_CONTEXT_EXPIRED) return Err_FromSystem(WSAECONNRESET);
  RETURN_IF_FAILED(status);
  for (const SecBuffer& part : std::span(parts).subspan(1)) {
    if (part.BufferType == SECBUFFER_DATA) data->append(TextOf(part));
  }
  KeepUnreadInput(parts);
  if (status != SEC_I_RENEGOTIATE) return kOk;
  if (input_.empty()) RETURN_IF_FAILED(HandshakeStep(/*with_input=*/false));
  return Handshake();
}

void CTlsChannel::KeepUnreadInput(std::span<const SecBuffer> buffers) {
  const auto extra = std::ranges::find(buffers, ULONG{SECBUFFER_EXTRA}, &SecBuffer::BufferType);
  input_.erase(0, input_.size() - (extra == buffers.end() ? 0 : extra->cbBuffer));
}

void CTlsChannel::SendCloseNotice() {
  DWORD request = SCHANNEL_SHUTDOWN;
  SecBuffer token[] = {{sizeof(request), SECBUFFER_TOKEN, &request}};
  SecBufferDesc list = Describe(token);
  if (SUCCEEDED(ApplyControlToken(&*context_, &list))) HandshakeStep(/*with_input=*/false);
}
